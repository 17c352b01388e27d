/*
 * Opens SDL's default output and feeds it from a voice mixer, or hands back a silent backend when
 * no device opens. The device starts paused: Attach stores the mixer, tells it the device's rate
 * and starts playback, after which SDL's audio thread asks Fill for buffers. Detach pauses the
 * device and clears the mixer. The mixer pointer is shared by both threads, so it changes under
 * the device lock.
 */
#include "app/sdl/SdlAudio.h"

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentBackend.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"

namespace app {

std::unique_ptr<engine::AudioBackend> SdlAudio::Open(engine::Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Info(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return std::make_unique<engine::SilentBackend>();
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec wanted{};
    wanted.freq = engine::AudioClip::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = engine::VoiceMixer::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudio::Fill;
    // The callback gets the object's heap address, which stays the same when the unique_ptr is
    // handed on.
    wanted.userdata = audio.get();
    // The mixer writes float or 16-bit samples at any rate itself; taking the device's own
    // format saves SDL a conversion. Anything else, SDL converts for us.
    audio->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &audio->spec_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE);
    // Fill can render two formats, so a device that chose another, such as 32-bit integers, is
    // reopened without leave to change the format. The rate may still differ from the one wanted.
    if (audio->device_ != 0 && audio->spec_.format != AUDIO_F32SYS &&
        audio->spec_.format != AUDIO_S16SYS) {
        SDL_CloseAudioDevice(audio->device_);
        audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &audio->spec_,
                                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (audio->device_ == 0) {
        log.Info(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<engine::SilentBackend>();
    }
    return audio;
}

SdlAudio::~SdlAudio() {
    // Closing waits for a running callback, so the mixer is never read after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Attach(engine::VoiceMixer& mixer) {
    // Under the lock no buffer can be rendered between setting the pointer and setting the rate.
    Lock();
    mixer_ = &mixer;
    mixer.SetOutputRate(spec_.freq);
    Unlock();
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::Detach() {
    SDL_PauseAudioDevice(device_, 1);
    // Taking the lock waits for a running callback, so after Detach no callback uses the mixer.
    Lock();
    mixer_ = nullptr;
    Unlock();
}

std::string SdlAudio::Name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL ") + (driver != nullptr ? driver : "audio") + " at " +
           std::to_string(spec_.freq) + " Hz" +
           (spec_.format == AUDIO_F32SYS ? ", float" : ", 16-bit");
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    const bool isFloat = audio.spec_.format == AUDIO_F32SYS;
    // With two channels a frame is 8 bytes in float and 4 in 16-bit, so 4096 bytes hold 512 float
    // frames.
    const int frameBytes =
        engine::VoiceMixer::kChannels * static_cast<int>(isFloat ? sizeof(float) : sizeof(int16_t));
    if (audio.mixer_ == nullptr) {
        std::memset(stream, audio.spec_.silence, static_cast<size_t>(bytes));
        return;
    }
    const int frames = bytes / frameBytes;
    if (isFloat) {
        audio.mixer_->Render(reinterpret_cast<float*>(stream), frames);
    } else {
        audio.mixer_->Render(reinterpret_cast<int16_t*>(stream), frames);
    }
}

}  // namespace app
