// The runtime's sound service: the mixer's parameters and groups, the clip library, the voice
// mixer and the backend that plays it. Audio sources ask it to start and stop voices; the game
// thread only queues those requests, and once per frame (the runtime's Step) the system takes the
// backend's lock, moves the silent clock on, hands the requests to the voice mixer and reads back
// which voices have ended, so the device's thread and the game never touch the voices at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

class AudioSystem {
public:
    // Starts with the silent backend; a front end with a sound device replaces it.
    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    AudioMixer& Mixer() { return mixer_; }
    AudioClipLibrary& Clips() { return clips_; }
    const AudioClipLibrary& Clips() const { return clips_; }

    // Reads the mixer groups ("mixer") and the clips ("clips") of a sounds file. Returns the one
    // line that says what is wrong, or an empty text.
    std::string LoadContent(const std::filesystem::path& soundsFile);

    // Playing voices carry over: the new backend picks them up where the old one left them.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    const AudioBackend& Backend() const { return *backend_; }

    // Voice requests, applied at the end of the frame. A voice counts as playing from its start
    // request until the frame that finds it ended or its stop request.
    VoiceId StartVoice(VoiceSettings settings);
    void StopVoice(VoiceId id);
    void SetVoiceVolume(VoiceId id, float volume);
    void SetVoicePitch(VoiceId id, float pitch);
    bool IsVoicePlaying(VoiceId id) const;
    // Playback position in clip seconds as of the last frame; 0 for a voice not playing.
    double VoiceTime(VoiceId id) const;
    int PlayingVoiceCount() const { return static_cast<int>(playing_.size()); }

    // Once per frame, with the frame's real (unscaled) time.
    void Update(float unscaledDelta);

private:
    struct Request {
        enum class Kind { Start, Stop, Volume, Pitch };
        Kind kind;
        VoiceId id;
        VoiceSettings settings{};
        float value = 0.0f;
    };

    AudioMixer mixer_;
    AudioClipLibrary clips_;
    std::vector<Request> requests_;
    std::vector<VoiceId> ended_;
    // Playing voices and their positions, as the game thread sees them.
    struct PlayingVoice {
        VoiceId id;
        double seconds;
    };
    const PlayingVoice* FindPlaying(VoiceId id) const;
    bool ForgetPlaying(VoiceId id);
    // A short list (the voice mixer bounds how many sound at once) kept with its room, so that
    // starting a sound in play allocates nothing.
    std::vector<PlayingVoice> playing_;
    VoiceId nextId_ = 1;
    // Declared after the voice mixer so that the backend (and its device thread) goes first.
    VoiceMixer voices_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
