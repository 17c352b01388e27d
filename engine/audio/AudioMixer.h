// The mixer as the game sees it: named volume parameters in decibels (the settings view sets
// "SoundVolume" and "MusicVolume") and output groups, each of which takes its volume from one
// parameter. Audio sources name a group; the audio system turns the group's decibels into a gain
// for every voice routed to it. Game thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentObject;

class AudioMixer {
public:
    // At or below this the parameter means silence (a gain of exactly 0), as a volume slider at
    // its bottom should; values below it, -infinity included, are stored as it.
    static constexpr float kSilentDecibels = -80.0f;
    // Above this a parameter would amplify past any sane level; values above are stored as it.
    static constexpr float kMaxDecibels = 20.0f;

    // 10^(dB/20), and exactly 0 at or below kSilentDecibels.
    static float DecibelsToGain(float decibels);

    // Sets an existing parameter and returns true; an unknown name or NaN changes nothing and
    // returns false.
    bool SetFloat(std::string_view name, float decibels);
    // Writes the parameter's decibels into `decibels` and returns true, or false for an unknown
    // name.
    bool GetFloat(std::string_view name, float& decibels) const;

    // Adds a group whose volume is the named parameter (created at 0 dB when new); a group that
    // exists already is given the new parameter. Returns the group's index.
    int AddGroup(std::string name, std::string volumeParameter);
    // The group's index, or -1 when there is none of that name.
    int FindGroup(std::string_view name) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // Linear gain of a group's volume parameter; 1 for index -1 (no group).
    float GroupGain(int index) const;

    // Reads {"groups": [{"name", "volumeParameter"}]}; errors are recorded on the content file.
    void Read(const ContentObject& mixer);

private:
    // The gain is kept beside the decibels it comes from: the audio system hands every group's
    // gain to the voices each frame, and parameters change only when a slider moves.
    struct Parameter {
        std::string name;
        float decibels = 0.0f;
        float gain = 1.0f;
    };
    struct Group {
        std::string name;
        int parameter = 0;
    };

    int FindParameter(std::string_view name) const;

    std::vector<Parameter> parameters_;
    std::vector<Group> groups_;
};

}  // namespace engine
