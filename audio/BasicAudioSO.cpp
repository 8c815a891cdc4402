/*
 * Turns the authored values of a sound into settings on an audio source and starts it. play()
 * records the source and goes through the audio manager, which calls back into playInternal(),
 * where clip, pitch and volume are chosen; stop() takes the same route to stopInternal(). The
 * clip, batch and pitch counters carry over between plays until resetIndexes(), so one play
 * affects the next.
 */
#include "audio/BasicAudioSO.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/audio/AudioClipField.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/ReflectDefine.h"

namespace Vexlo {

namespace {
constexpr const char* kPlayLogPrefix = "[BasicAudioSO::play(AudioSource)] ";

float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void BasicAudioSO::configure(const Settings& settings) {
    _clips.assign(settings.clips.begin(), settings.clips.end());
    _batch.assign(settings.batch.begin(), settings.batch.end());
    _requiredCountForBatch = settings.requiredCountForBatch;
    _volume = settings.volume;
    _batchVolume = settings.batchVolume;
    _pitch = settings.pitch;
    _pitchStepCount = settings.pitchStepCount;
    _randomClipPlay = settings.randomClipPlay;
    _randomPitch = settings.randomPitch;
    _usePitch = settings.usePitch;
    _loop = settings.loop;
    // Applies the same limits as loading does: a pitch of 5 becomes 4, and a batch count of 1
    // becomes 2.
    onEnable();
}

void BasicAudioSO::onEnable() {
    _requiredCountForBatch = std::clamp(_requiredCountForBatch, kMinCountForBatch, kMaxCountForBatch);
    _pitch = {std::clamp(_pitch.minValue, kPitchRange.min, kPitchRange.max),
              std::clamp(_pitch.maxValue, kPitchRange.min, kPitchRange.max)};
    // A step count of 0 would divide by zero in the rising pitch.
    _pitchStepCount = std::max(1, _pitchStepCount);
}

void BasicAudioSO::play(engine::AudioSource* source) {
    if (!source) {
        engine::Log::error("[BasicAudioSO::play] Source is null!");
        return;
    }
    // Recorded here because the manager's two-argument play() does not do it, and stop() and
    // setPitch() depend on it.
    _source = source;
    if (AudioManager* manager = AudioManager::instance()) manager->play(this, source);
}

void BasicAudioSO::stop() {
    AudioManager* manager = AudioManager::instance();
    if (!manager) return;
    if (_source)
        manager->stop(this, _source.get());
    else
        manager->stop(this);
}

void BasicAudioSO::resetIndexes() {
    _clipPlayIndex = 0;
    _batchPlayIndex = 0;
    _pitchStep = 0;
}

float BasicAudioSO::pitch() {
    engine::AudioSource* source = _source.get();
    if (!source) return _pitch.minValue;
    // Not a plain getter: it sets the source to the lower end of the range, replacing a random or
    // rising pitch in mid-sound.
    source->setPitch(_pitch.minValue);
    return source->pitch();
}

void BasicAudioSO::setPitch(float value) {
    // Replaces the authored range as well, so later plays keep the new value. The limits of
    // onEnable() are not applied here.
    _pitch = RangedFloat(value);
    if (engine::AudioSource* source = _source.get()) source->setPitch(value);
}

// The list must not be empty, since the index is taken modulo its size; both callers check. A
// random pick leaves the index alone.
engine::AudioClip* BasicAudioSO::chooseClip(const std::vector<engine::Ref<engine::AudioClip>>& clips, int& index) {
    const int count = static_cast<int>(clips.size());
    if (_randomClipPlay) return clips[static_cast<size_t>(engine::Random::presentation().range(0, count))].get();
    // configure() swaps the clips but keeps the counters, so an index left from a longer list is
    // wrapped into range first.
    engine::AudioClip* clip = clips[static_cast<size_t>(index % count)].get();
    index = (index + 1) % count;
    return clip;
}

void BasicAudioSO::choosePitch(engine::AudioSource& source) {
    if (_randomPitch) {
        source.setPitch(_pitch.random());
        return;
    }
    // With a range of 1 to 2 and 10 steps, successive plays get 1.0, 1.1 and so on up to 1.9, then
    // 1.0 again. Normal and batch plays advance the same step.
    const float t = std::clamp(static_cast<float>(_pitchStep) / static_cast<float>(_pitchStepCount), 0.0f, 1.0f);
    source.setPitch(lerp(_pitch.minValue, _pitch.maxValue, t));
    _pitchStep = (_pitchStep + 1) % _pitchStepCount;
}

void BasicAudioSO::playInternal(engine::AudioSource* source) {
    if (_clips.empty()) {
        engine::Log::error(std::string(kPlayLogPrefix) + "No audio clip available.");
        return;
    }
    if (!source) {
        // Nothing to set up or start; the check below is the only thing left to do.
        engine::Log::info(std::string(kPlayLogPrefix) + "AudioSource is null!");
        return;
    }
    engine::AudioClip* clip = chooseClip(_clips, _clipPlayIndex);
    source->setClip(clip);
    // A pooled source still carries the pitch of its previous sound, so the base pitch is set even
    // when `_usePitch` is off.
    source->setPitch(_pitch.minValue);
    if (_usePitch) choosePitch(*source);
    source->setLoop(_loop);
    source->setVolume(_volume.random());
    if (!source->clip()) engine::Log::info(std::string(kPlayLogPrefix) + "Clip is null!");
    // Comes after the pitch is chosen, so that a handler such as AudioPitcher's has the last word.
    if (onAudioBeforePlay) onAudioBeforePlay(source);
    source->play();
}

void BasicAudioSO::playBatchInternal(engine::AudioSource* source) {
    if (_batch.empty()) {
        engine::Log::warning(std::string(kPlayLogPrefix) + "No batch audio clip available. Fallback to play method.");
        // Goes back through the manager, so the sound switch applies to the fallback too.
        play(source);
        return;
    }
    if (!source) return;
    source->setClip(chooseClip(_batch, _batchPlayIndex));
    if (_usePitch) choosePitch(*source);
    source->setVolume(_batchVolume.random());
    source->play();
}

void BasicAudioSO::stopInternal() {
    if (engine::AudioSource* source = _source.get()) source->stop();
}

void BasicAudioSO::testPlay(engine::AudioSource* source) {
    // Lets testStop() reach the previewed source.
    _source = source;
    playInternal(source);
}

void BasicAudioSO::testStop() { stopInternal(); }

void BasicAudioSO::testBatch(engine::AudioSource* source) { playBatchInternal(source); }

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::BasicAudioSO)
