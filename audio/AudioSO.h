#pragma once
// Sound assets: the abstract AudioSO that gameplay passes around, and the internal interface
// through which only the audio manager makes them sound.

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioSource.h"

namespace Vexlo {

class AudioSO : public engine::DataAsset {
public:
    /// Plays on `source` through the audio manager (so the sound switch applies).
    virtual void play(engine::AudioSource* source) = 0;
    /// Stops through the audio manager.
    virtual void stop() = 0;
    /// Restarts the sequential clip, batch and pitch counters.
    virtual void resetIndexes() = 0;
    [[nodiscard]] virtual float pitch() = 0;
    virtual void setPitch(float value) = 0;
    /// Simultaneous triggers a caller should collect before using the batch variant.
    [[nodiscard]] virtual int requiredCountForBatch() const = 0;
    [[nodiscard]] virtual bool isLooped() const = 0;
    /// The source on which the sound last started; null when none (or it was destroyed).
    [[nodiscard]] virtual engine::AudioSource* source() const = 0;
    virtual void setSource(engine::AudioSource* source) = 0;
};

/// The work on an audio source, bypassing the sound switch; only the audio manager calls it.
class IAudioInternal {
public:
    virtual ~IAudioInternal() = default;
    virtual void playInternal(engine::AudioSource* source) = 0;
    virtual void stopInternal() = 0;
    virtual void playBatchInternal(engine::AudioSource* source) = 0;
};

}  // namespace Vexlo
