#pragma once
// Sound files by path, loaded once per path and kept for the run, like data assets.
// A file that cannot be read logs one error naming it and reads as null from then on, so the
// game goes on silent for that sound.

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClips {
public:
    /// File extensions tried, in order, for a resource path without extension.
    static constexpr const char* kExtensions[] = {".wav", ".ogg"};

    /// The clip of a file relative to the assets folder (or absolute), or null after an error.
    static AudioClip* load(const std::string& path, AudioClipLoadType loadType = AudioClipLoadType::DecompressOnLoad);
    /// A clip under the resources folder by path without extension ("Audio/Music" finds
    /// Resources/Audio/Music.wav or .ogg), or null after an error naming the path.
    static AudioClip* loadResource(const std::string& path,
                                   AudioClipLoadType loadType = AudioClipLoadType::DecompressOnLoad);
    /// Forgets every clip; Refs to them read null. Called when the run ends and between tests.
    static void unloadAll();
};

}  // namespace engine
