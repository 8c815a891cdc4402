# Runs three headless frames in a fresh data folder and checks that the run started from nothing
# (a first installation), wrote its save files, exited with 0 and logged no error.
# -DARENA=<binary> -DWORK=<folder>
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${ARENA}" --headless --frames 3 --seed 7 --data-dir "${WORK}/data"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the headless run exited with ${result}:\n${out}${err}")
endif()
string(FIND "${out}${err}" "[Database::versionCheck] First Installation." fresh)
if(fresh EQUAL -1)
  message(FATAL_ERROR "the run did not start in an empty data folder:\n${out}${err}")
endif()
string(FIND "${out}${err}" "[Error]" error)
if(NOT error EQUAL -1)
  message(FATAL_ERROR "the headless run logged an error:\n${out}${err}")
endif()
file(GLOB saves "${WORK}/data/savedata/*.sdata")
if(NOT saves)
  message(FATAL_ERROR "the headless run wrote no save file into ${WORK}/data/savedata")
endif()
