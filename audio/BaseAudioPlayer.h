/*
 * Looks up an effect key in the table and passes the asset found to the audio manager, which plays
 * it on a pooled source. The static functions fetch the player instance and forward to the member
 * functions; with no player they do nothing, or return false or null. The member functions search
 * the table first and then ask for the manager.
 */
#pragma once
// Effect players: an authored table from effect keys to sound assets, so gameplay names a key
// instead of holding assets. The player outlives scene loads while the audio manager belongs to
// its scene, so every call checks for the manager.

#include <string>
#include <type_traits>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/BasicAudioSO.h"
#include "core/SingletonDontDestroy.h"
#include "engine/base/Log.h"

namespace Vexlo {

template <class TType>
struct AudioData {
    TType soundFX{};
    // Not owned by the table. A null asset is harmless here: the manager's calls return early on
    // it.
    BasicAudioSO* audio = nullptr;
};

namespace audio_detail {
template <class TType>
std::string keyName(TType key) {
    // Decided at compile time for each key type. AudioFX has a toString(), so its Hit prints as
    // "Hit"; an enumeration without one would print the number, such as "9".
    if constexpr (requires { toString(key); })
        return toString(key);
    else
        return std::to_string(static_cast<long long>(key));
}
}  // namespace audio_detail

template <class TAudioType>
class BaseAudioPlayer : public SingletonDontDestroy<BaseAudioPlayer<TAudioType>> {
    static_assert(std::is_enum_v<TAudioType>, "effect keys are an enumeration");

public:
    using Singleton = SingletonDontDestroy<BaseAudioPlayer<TAudioType>>;

    /// Authored table; the first entry of a key wins.
    void setAudioList(std::vector<AudioData<TAudioType>> list) { _audioList = std::move(list); }
    [[nodiscard]] const std::vector<AudioData<TAudioType>>& audioList() const { return _audioList; }

    static void PlaySFX(TAudioType soundFX, bool mode3D = false, bool onlyOnce = false) {
        BaseAudioPlayer* player = Singleton::instance();
        if (!player) return;
        // Judged by the source the asset last started on; an earlier overlapping play of the same
        // asset is not considered.
        if (onlyOnce && player->isPlaying(soundFX)) return;
        player->playSFX(soundFX, mode3D);
    }
    static void StopSFX(TAudioType soundFX) {
        if (BaseAudioPlayer* player = Singleton::instance()) player->stopSFX(soundFX);
    }
    [[nodiscard]] static bool IsPlaying(TAudioType soundFX) {
        BaseAudioPlayer* player = Singleton::instance();
        return player && player->isPlaying(soundFX);
    }
    // Gives direct access to the asset, which AudioPitcher uses to install its callback. Null when
    // there is no player or the key is not in the table.
    [[nodiscard]] static BasicAudioSO* BringAuidoSO(TAudioType soundFX) {
        BaseAudioPlayer* player = Singleton::instance();
        return player ? player->bringAudioSO(soundFX) : nullptr;
    }
    static void StopAllSFX() {
        if (BaseAudioPlayer* player = Singleton::instance()) player->stopAllSFX();
    }

    void playSFX(TAudioType soundFX, bool mode3D) {
        if (const AudioData<TAudioType>* entry = find(soundFX)) {
            if (AudioManager* manager = AudioManager::instance()) manager->play(entry->audio, mode3D);
            // Returns even if there was no manager, so the message below is kept for keys that the
            // table lacks.
            return;
        }
        engine::Log::info("[AudioPlayer::playerSFX] Could not found SFX: '" + audio_detail::keyName(soundFX) + "'");
    }
    void stopSFX(TAudioType soundFX) {
        if (const AudioData<TAudioType>* entry = find(soundFX))
            if (AudioManager* manager = AudioManager::instance()) manager->stop(entry->audio);
    }
    [[nodiscard]] bool isPlaying(TAudioType soundFX) const {
        const AudioData<TAudioType>* entry = find(soundFX);
        if (!entry) return false;
        AudioManager* manager = AudioManager::instance();
        return manager && manager->isPlaying(entry->audio);
    }
    [[nodiscard]] BasicAudioSO* bringAudioSO(TAudioType soundFX) const {
        const AudioData<TAudioType>* entry = find(soundFX);
        return entry ? entry->audio : nullptr;
    }
    void stopAllSFX() {
        // An asset listed under two keys is met twice; the first stop clears its recorded source,
        // so the second finds none and returns.
        for (const AudioData<TAudioType>& entry : _audioList)
            if (AudioManager* manager = AudioManager::instance()) manager->stop(entry.audio);
    }

private:
    // The pointer leads into the table and holds until setAudioList() replaces it.
    [[nodiscard]] const AudioData<TAudioType>* find(TAudioType soundFX) const {
        for (const AudioData<TAudioType>& entry : _audioList)
            if (entry.soundFX == soundFX) return &entry;
        return nullptr;
    }

    std::vector<AudioData<TAudioType>> _audioList;
};

}  // namespace Vexlo
