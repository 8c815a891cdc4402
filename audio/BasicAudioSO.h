#pragma once
// The concrete sound asset: clips played in order or at random, a volume range, and a pitch that
// is fixed, random or rising step by step; a batch variant for many simultaneous triggers.

#include <functional>
#include <vector>

#include "audio/AudioSO.h"
#include "audio/RangedFloat.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

class BasicAudioSO : public AudioSO, public IAudioInternal {
public:
    /// The authored values of a sound (values of a newly created asset by default).
    struct Settings {
        std::vector<engine::AudioClip*> clips{};
        std::vector<engine::AudioClip*> batch{};
        int requiredCountForBatch = 3;
        RangedFloat volume{1.0f, 1.0f};
        RangedFloat batchVolume{1.0f, 1.0f};
        RangedFloat pitch{1.0f, 1.0f};
        /// At least 1.
        int pitchStepCount = 10;
        bool randomClipPlay = false;
        bool randomPitch = false;
        bool usePitch = false;
        bool loop = false;
    };

    static constexpr int kMinCountForBatch = 2;
    static constexpr int kMaxCountForBatch = 10;
    static constexpr MinMaxRangeAttribute kPitchRange{0.0f, 4.0f};

    BasicAudioSO() = default;
    explicit BasicAudioSO(const Settings& settings) { configure(settings); }
    /// Sets the authored fields, within the editor's limits.
    void configure(const Settings& settings);

    void play(engine::AudioSource* source) override;
    void stop() override;
    void resetIndexes() override;
    [[nodiscard]] float pitch() override;
    void setPitch(float value) override;
    [[nodiscard]] int requiredCountForBatch() const override { return _requiredCountForBatch; }
    [[nodiscard]] bool isLooped() const override { return _loop; }
    [[nodiscard]] engine::AudioSource* source() const override { return _source.get(); }
    void setSource(engine::AudioSource* source) override { _source = source; }

    void playInternal(engine::AudioSource* source) override;
    void stopInternal() override;
    void playBatchInternal(engine::AudioSource* source) override;

    /// Editor previews: the sound switch does not apply.
    void testPlay(engine::AudioSource* source);
    void testStop();
    void testBatch(engine::AudioSource* source);

    /// Loaded from a document: the editor's limits apply to the authored values.
    void onEnable() override;

    /// Called on every normal play after the source is set up and before it starts.
    std::function<void(engine::AudioSource*)> onAudioBeforePlay;

    [[nodiscard]] const RangedFloat& pitchRange() const { return _pitch; }

private:
    engine::AudioClip* chooseClip(const std::vector<engine::Ref<engine::AudioClip>>& clips, int& index);
    void choosePitch(engine::AudioSource& source);

    std::vector<engine::Ref<engine::AudioClip>> _clips;
    std::vector<engine::Ref<engine::AudioClip>> _batch;
    int _requiredCountForBatch = 3;
    RangedFloat _volume{1.0f, 1.0f};
    RangedFloat _batchVolume{1.0f, 1.0f};
    RangedFloat _pitch{1.0f, 1.0f};
    int _pitchStepCount = 10;
    bool _randomClipPlay = false;
    bool _randomPitch = false;
    bool _usePitch = false;
    bool _loop = false;
    int _clipPlayIndex = 0;
    int _batchPlayIndex = 0;
    int _pitchStep = 0;
    engine::Ref<engine::AudioSource> _source;

public:
    ENGINE_REFLECT(BasicAudioSO, "Vexlo.BasicAudioSO", AudioSO, _clips, _batch, _requiredCountForBatch, _volume,
                   _batchVolume, _pitch, _pitchStepCount, _randomClipPlay, _randomPitch, _usePitch, _loop)
};

}  // namespace Vexlo
