/*
 * Keeps one map from normalised file path to clip, shared by the whole program, and hands out
 * plain pointers to its clips. A load looks in the map first and reads the file only on a miss. A
 * resource lookup tries the known extensions and passes the first file that exists to the same
 * load. The map owns the clips, so unloading ends the life of the pointers given out before.
 */
#include "engine/audio/AudioClips.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

struct ClipCache {
    /// Null entries remember files that failed, so their error is written once.
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
};

ClipCache& cache() {
    static ClipCache instance;
    return instance;
}

std::filesystem::path resolve(const std::string& path) {
    const std::filesystem::path p(path);
    return p.is_absolute() ? p : AssetDatabase::root() / p;
}

}  // namespace

AudioClip* AudioClips::load(const std::string& path, AudioClipLoadType loadType) {
    // Normalising works on the text alone: "Audio/../Hit.wav" and "Hit.wav" share one entry.
    const std::string key = resolve(path).lexically_normal().string();
    auto& clips = cache().clips;
    if (auto it = clips.find(key); it != clips.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    try {
        clip = AudioClip::load(key, loadType);
    } catch (const AudioLoadError& e) {
        Log::error(std::string("[AudioClips::load] ") + e.what() + "; the sound stays silent.");
    } catch (const std::exception& e) {
        // Out of memory or a stream fault: still this one file's failure, not the caller's.
        Log::error("[AudioClips::load] Cannot load sound file '" + key + "': " + e.what() +
                   "; the sound stays silent.");
    }
    // After a caught error the clip is still null, and storing that null stops later calls from
    // reading the file again.
    return clips.emplace(key, std::move(clip)).first->second.get();
}

AudioClip* AudioClips::loadResource(const std::string& path, AudioClipLoadType loadType) {
    const std::filesystem::path base = AssetDatabase::root() / Resources::kFolder / path;
    for (const char* extension : kExtensions) {
        std::filesystem::path candidate = base;
        // Appending as text keeps dots in the name: "Hit.v2" becomes "Hit.v2.wav".
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate)) return load(candidate.string(), loadType);
    }
    const std::string key = base.lexically_normal().string();
    auto& clips = cache().clips;
    // Only the message is held back here: the extensions were probed again above, so a file added
    // since is found.
    if (clips.count(key)) return nullptr;
    clips.emplace(key, nullptr);
    Log::error("[AudioClips::loadResource] No sound file for resource '" + path + "' (looked for " + key +
               ".wav and .ogg); the sound stays silent.");
    return nullptr;
}

void AudioClips::unloadAll() { cache().clips.clear(); }

}  // namespace engine
