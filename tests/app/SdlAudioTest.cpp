#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sdl/SdlAudio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

// Chooses SDL's audio driver for one test and puts the previous choice back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (previous_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        }
    }

private:
    std::string previous_;
};

TEST(SdlAudioTest, WithoutADeviceTheGamePlaysOnSilently) {
    AudioDriver driver("no-such-driver");
    engine::Log log;
    log.SetEcho(false);
    auto backend = app::SdlAudio::Open(log);
    EXPECT_EQ(backend->Name(), "silent");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("audio: no sound device"));
}

TEST(SdlAudioTest, TheDevicesThreadPlaysVoicesToTheirEnd) {
    AudioDriver driver("dummy");
    engine::Log log;
    log.SetEcho(false);
    engine::AudioSystem audio;
    audio.SetBackend(app::SdlAudio::Open(log));
    ASSERT_NE(audio.Backend().Name(), "silent") << (log.Lines().empty() ? "" : log.Lines()[0].text);

    engine::VoiceSettings settings;
    settings.clip =
        std::make_shared<const engine::AudioClip>("tick", std::vector<float>(2205, 0.2f));
    const engine::VoiceId voice = audio.StartVoice(settings);
    // The game thread only sees the end through its frames; the device's thread does the
    // playing. The wait is generous: this checks that the voice ends, not how fast.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.IsVoicePlaying(voice) && std::chrono::steady_clock::now() < giveUp) {
        audio.Update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(audio.IsVoicePlaying(voice));
}

}  // namespace
