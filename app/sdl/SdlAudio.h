// The sound device of the desktop game: SDL2's default output, whose audio thread pulls stereo
// buffers from the runtime's voice mixer while holding the device lock. The audio system takes
// the same lock on the game thread each frame, so the two never touch the voices at once.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {
class Log;
class VoiceMixer;
}  // namespace engine

namespace app {

class SdlAudio : public engine::AudioBackend {
public:
    // Frames per device buffer: about 12 ms at 44.1 kHz, short enough that a tap's click is
    // heard with the tap.
    static constexpr int kBufferFrames = 512;

    // Opens the default output device. Without one it says so in one log line and returns the
    // silent backend, so the game plays on without sound.
    static std::unique_ptr<engine::AudioBackend> Open(engine::Log& log);

    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    void Attach(engine::VoiceMixer& mixer) override;
    void Detach() override;
    void Lock() override { SDL_LockAudioDevice(device_); }
    void Unlock() override { SDL_UnlockAudioDevice(device_); }
    // The device's own thread advances the voices as it pulls buffers.
    void AdvanceFrame(engine::VoiceMixer&, float) override {}
    std::string Name() const override;

private:
    SdlAudio() = default;
    // Runs on SDL's audio thread with the device lock held.
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    engine::VoiceMixer* mixer_ = nullptr;
};

}  // namespace app
