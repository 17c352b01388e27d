// A sound emitter on a scene object: a clip played at a volume and pitch, once or looping,
// through a named mixer output group. Game code (the sound players, a music object) drives it;
// the runtime's audio system does the playing. Stopping its object or destroying it stops it.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Takes effect at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    float Volume() const { return volume_; }
    // Clamped to 0..1; a playing voice follows.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // 1 is normal speed, 2 an octave up and twice as fast; kept within the voice mixer's range.
    // A playing voice follows.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    const std::string& OutputGroup() const { return outputGroup_; }
    // A mixer group name such as "Sound"; empty or unknown plays at full gain. Takes effect at
    // the next Play.
    void SetOutputGroup(std::string group) { outputGroup_ = std::move(group); }

    // Starts the clip from its beginning, cutting off a play still running; without a clip, or
    // while the object is inactive, nothing plays.
    void Play();
    void Stop();
    // True from Play until the clip has played out (or Stop): a play that was just asked for
    // already counts.
    bool IsPlaying() const;
    // Seconds into the clip, as of the last frame.
    float Time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    AudioSystem& System() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    std::string outputGroup_;
    VoiceId voice_ = 0;
};

}  // namespace engine
