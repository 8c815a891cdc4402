#pragma once
// A mixer: named groups in a tree, each with a volume in decibels, and float parameters exposed
// by name that drive a group's volume. A source routed to a group is heard at its own volume
// times the gains of the group and every group above it.

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer& mixer, AudioMixerGroup* parent)
        : Object(std::move(name)), _mixer(&mixer), _parent(parent) {}
    [[nodiscard]] AudioMixer& audioMixer() const { return *_mixer; }
    [[nodiscard]] AudioMixerGroup* parent() const { return _parent; }
    /// Decibels; 0 leaves the sound as it is, -80 and below is silence.
    [[nodiscard]] float volumeDb() const { return _volumeDb; }
    void setVolumeDb(float db) { _volumeDb = db; }
    /// The linear gain of this group and its parents together.
    [[nodiscard]] float effectiveGain() const;

private:
    AudioMixer* _mixer;
    AudioMixerGroup* _parent;
    float _volumeDb = 0.0f;
};

class AudioMixer : public Object {
public:
    /// A mixer with one group, "Master".
    explicit AudioMixer(std::string name = "Mixer");
    ~AudioMixer() override;

    /// The top group every other group is under.
    [[nodiscard]] AudioMixerGroup& masterGroup() const { return *_groups.front(); }
    /// Adds a group under `parent` (the master group when null).
    AudioMixerGroup& addGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    /// Groups whose path ("Master/Effects") contains `subPath`, in creation order.
    [[nodiscard]] std::vector<AudioMixerGroup*> findMatchingGroups(const std::string& subPath) const;

    /// Makes `parameter` drive the volume (decibels) of `group`.
    void exposeVolume(const std::string& parameter, AudioMixerGroup& group);
    /// False when no parameter has that name.
    [[nodiscard]] bool setFloat(const std::string& parameter, float value);
    /// False (and `value` untouched) when no parameter has that name.
    [[nodiscard]] bool getFloat(const std::string& parameter, float& value) const;

    [[nodiscard]] static float decibelsToGain(float db);

private:
    [[nodiscard]] std::string pathOf(const AudioMixerGroup& group) const;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<std::pair<std::string, AudioMixerGroup*>> _exposed;
};

}  // namespace engine
