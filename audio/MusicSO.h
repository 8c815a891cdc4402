#pragma once
// A music asset: its clip, loaded (streamed) on first use from the resources folder "Audio/",
// played on whatever source the caller gives, with volume fades on the tween engine.

#include <functional>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

class MusicSO : public engine::DataAsset {
public:
    static inline const std::string kBasePath = "Audio/";

    struct Settings {
        engine::AudioClip* music = nullptr;
        std::string assetName{};
        /// 0 … 1.
        float volume = 1.0f;
        /// 0 … 4.
        float pitch = 1.0f;
        bool loop = true;
    };

    MusicSO() = default;
    explicit MusicSO(const Settings& settings) { configure(settings); }
    void configure(const Settings& settings);

    /// "Audio/" followed by the asset name.
    [[nodiscard]] std::string assetFullPath() const { return kBasePath + _assetName; }
    [[nodiscard]] engine::AudioClip* music() const { return _music.get(); }

    void play(engine::AudioSource* source);
    void stop(engine::AudioSource* source);
    void pause(engine::AudioSource* source);
    /// A paused source goes on where it paused.
    void resume(engine::AudioSource* source);
    /// Seconds; `onComplete` may be empty.
    void fadeIn(float duration, engine::AudioSource* source, std::function<void()> onComplete = {});
    /// Stops the source at the end of the fade, before `onComplete`.
    void fadeOut(float duration, engine::AudioSource* source, std::function<void()> onComplete = {});
    /// Loads the clip as play does, without playing.
    void cache();
    /// Loaded from a document: the editor's limits apply to the authored values.
    void onEnable() override;

private:
    void loadIfNeeded();

    engine::Ref<engine::AudioClip> _music;
    std::string _assetName;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = true;
    engine::Ref<engine::AudioSource> _audioSource;

public:
    // _audioSource is a scene reference, which an asset document cannot hold; no operation reads it.
    ENGINE_REFLECT(MusicSO, "Vexlo.MusicSO", engine::DataAsset, _music, _assetName, _volume, _pitch, _loop)
};

}  // namespace Vexlo
