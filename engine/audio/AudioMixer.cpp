/*
 * Keeps volume parameters and the groups that point at them in two lists, linked by index. A
 * change in decibels is turned into a linear gain once, when it is set, and reading a group's gain
 * is then two lookups. Nothing is ever removed from either list, so an index stays valid once it
 * has been given out.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentObject.h"

namespace engine {

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) {
        return 0.0f;
    }
    // For example -20 dB gives 0.1, and 40 dB is first held to 20, which gives 10.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const int index = FindParameter(name);
    // NaN has to be turned away here because clamp would let it through.
    if (index < 0 || std::isnan(decibels)) {
        return false;
    }
    Parameter& parameter = parameters_[index];
    parameter.decibels = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    parameter.gain = DecibelsToGain(parameter.decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const int index = FindParameter(name);
    if (index < 0) {
        return false;
    }
    decibels = parameters_[index].decibels;
    return true;
}

int AudioMixer::AddGroup(std::string name, std::string volumeParameter) {
    // Groups that name the same parameter share it, so one change moves them all. A new parameter
    // starts at 0 dB, a gain of 1.
    int parameter = FindParameter(volumeParameter);
    if (parameter < 0) {
        parameters_.push_back(Parameter{std::move(volumeParameter), 0.0f, DecibelsToGain(0.0f)});
        parameter = static_cast<int>(parameters_.size()) - 1;
    }
    const int existing = FindGroup(name);
    if (existing >= 0) {
        groups_[existing].parameter = parameter;
        return existing;
    }
    groups_.push_back(Group{std::move(name), parameter});
    return static_cast<int>(groups_.size()) - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float AudioMixer::GroupGain(int index) const {
    if (index < 0 || index >= GroupCount()) {
        return 1.0f;
    }
    return parameters_[groups_[index].parameter].gain;
}

// Groups read before a faulty entry stay in place.
void AudioMixer::Read(const ContentObject& mixer) {
    for (const ContentObject& group : mixer.ReadObjectArray("groups")) {
        std::string name = group.ReadText("name");
        std::string parameter = group.ReadText("volumeParameter");
        if (group.Failed()) {
            return;
        }
        if (name.empty() || parameter.empty()) {
            group.Fail("name", "and volumeParameter must not be empty");
            return;
        }
        AddGroup(std::move(name), std::move(parameter));
    }
}

int AudioMixer::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
