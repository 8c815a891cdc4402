#pragma once
// The game's sound for one run: OpenAL on the default device, or the run mixed into a WAV file
// with --audio-out; the game's sounds and vibration wired to the match's events.

#include <string>

namespace arena {

/// Chooses the output and adds the game's feedback component to the active scene. Without
/// `useDevice` (autoplay, simulations) a run without --audio-out is mixed silently.
void startGameAudio(const std::string& audioOut, bool useDevice = true);
/// Writes the WAV file of --audio-out; false (after a message) when it cannot be written.
bool finishGameAudio(const std::string& audioOut);

}  // namespace arena
