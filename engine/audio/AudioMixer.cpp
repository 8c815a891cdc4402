/*
 * Holds a flat list of mixer groups that form a tree through their parent pointers, and works out
 * gains and paths by walking from a group up to the root. Exposed parameters are names paired with
 * a group, so setting one changes that group's volume directly. Nothing is cached, so a volume
 * change counts from the next gain query.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

// -20 dB gives 0.1 and -6 dB about 0.5; from -80 down the result is exactly 0, not merely small.
float AudioMixer::decibelsToGain(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

float AudioMixerGroup::effectiveGain() const {
    float gain = 1.0f;
    // Gains multiply: -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01. One silent group
    // silences everything below it.
    for (const AudioMixerGroup* g = this; g; g = g->parent()) gain *= AudioMixer::decibelsToGain(g->volumeDb());
    return gain;
}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
    // Must be the first group: masterGroup() returns the front of the list.
    _groups.push_back(std::make_unique<AudioMixerGroup>("Master", *this, nullptr));
}

// Groups die with their mixer; Refs to them read null from here on.
AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::addGroup(const std::string& name, AudioMixerGroup* parent) {
    // Groups live on the heap, so references handed out earlier stay valid when the list grows.
    _groups.push_back(std::make_unique<AudioMixerGroup>(name, *this, parent ? parent : &masterGroup()));
    return *_groups.back();
}

std::string AudioMixer::pathOf(const AudioMixerGroup& group) const {
    std::string path = group.name();
    for (const AudioMixerGroup* g = group.parent(); g; g = g->parent()) path = g->name() + "/" + path;
    return path;
}

std::vector<AudioMixerGroup*> AudioMixer::findMatchingGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroup*> found;
    for (const auto& group : _groups)
        if (pathOf(*group).find(subPath) != std::string::npos) found.push_back(group.get());
    return found;
}

void AudioMixer::exposeVolume(const std::string& parameter, AudioMixerGroup& group) {
    // Exposing a name again points it at the new group. Names thus stay unique, and the lookups
    // below can stop at the first match.
    for (auto& [name, target] : _exposed)
        if (name == parameter) {
            target = &group;
            return;
        }
    _exposed.emplace_back(parameter, &group);
}

bool AudioMixer::setFloat(const std::string& parameter, float value) {
    for (auto& [name, group] : _exposed)
        if (name == parameter) {
            group->setVolumeDb(value);
            return true;
        }
    return false;
}

bool AudioMixer::getFloat(const std::string& parameter, float& value) const {
    for (const auto& [name, group] : _exposed)
        if (name == parameter) {
            value = group->volumeDb();
            return true;
        }
    return false;
}

}  // namespace engine
