# A run in the window (hidden, on the off-screen driver) with --record writes its input, and the
# recording plays back.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND "${ARENA}" --screenshot "${WORK}/shot.png" --frames 30 --record "${WORK}/run.input"
                        --data-dir "${WORK}/data"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the window run exited with ${result}:\n${out}${err}")
endif()
if(NOT EXISTS "${WORK}/run.input")
  message(FATAL_ERROR "the window run wrote no recording")
endif()
file(READ "${WORK}/run.input" recording)
if(NOT recording MATCHES "^vexlo-input-recording 1\nproperty seed 0\nproperty level 1\nproperty levels 1\nframes 30\n")
  message(FATAL_ERROR "unexpected recording:\n${recording}")
endif()
execute_process(COMMAND "${ARENA}" --replay "${WORK}/run.input" --headless --data-dir "${WORK}/replay-data"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "level 1: unfinished after")
  message(FATAL_ERROR "the replay exited with ${result}:\n${out}")
endif()
