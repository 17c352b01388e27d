/*
 * Runs sound on two sides: a list of playing voices that the game thread reads and changes at
 * once, and the voice mixer, which changes during Update under the backend's lock. Starting a
 * voice enters it in the list and queues a request; stopping one removes it and queues another.
 * Update then brings the mixer up to date and drops ended voices from the list.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SilentBackend.h"
#include "engine/content/ContentReader.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentBackend>()) {
    backend_->Attach(voices_);
    // Voices requested in a frame sound on top of those the mixer keeps.
    playing_.reserve(2 * VoiceMixer::kMaxVoices);
    requests_.reserve(2 * VoiceMixer::kMaxVoices);
}

AudioSystem::~AudioSystem() {
    // The backend must let go of the mixer before the members are destroyed.
    backend_->Detach();
}

std::string AudioSystem::LoadContent(const std::filesystem::path& soundsFile) {
    ContentReader reader = ContentReader::Open(soundsFile);
    if (!reader.Ok()) {
        return reader.Error();
    }
    const ContentObject root = reader.Root();
    mixer_.Read(root.ReadObject("mixer"));
    clips_.Read(root, soundsFile.parent_path());
    // Both reads record their errors on the content file, so one check at the end covers them.
    return reader.Ok() ? std::string() : reader.Error();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend detaches before the new one attaches, so two devices never pull from the
    // mixer together.
    backend_->Detach();
    backend_ = std::move(backend);
    backend_->Attach(voices_);
}

VoiceId AudioSystem::StartVoice(VoiceSettings settings) {
    const VoiceId id = nextId_++;
    // Id 0 stands for no voice in audio sources, so the counter skips it when it wraps.
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    requests_.push_back(Request{Request::Kind::Start, id, std::move(settings)});
    playing_.push_back({id, 0.0});
    return id;
}

void AudioSystem::StopVoice(VoiceId id) {
    // A voice that has ended or was already stopped is not in the list, and nothing is queued for
    // it.
    if (ForgetPlaying(id)) {
        requests_.push_back(Request{Request::Kind::Stop, id});
    }
}

void AudioSystem::SetVoiceVolume(VoiceId id, float volume) {
    if (FindPlaying(id) != nullptr) {
        requests_.push_back(Request{Request::Kind::Volume, id, {}, volume});
    }
}

void AudioSystem::SetVoicePitch(VoiceId id, float pitch) {
    if (FindPlaying(id) != nullptr) {
        requests_.push_back(Request{Request::Kind::Pitch, id, {}, pitch});
    }
}

bool AudioSystem::IsVoicePlaying(VoiceId id) const {
    return FindPlaying(id) != nullptr;
}

double AudioSystem::VoiceTime(VoiceId id) const {
    const PlayingVoice* voice = FindPlaying(id);
    return voice == nullptr ? 0.0 : voice->seconds;
}

void AudioSystem::Update(float unscaledDelta) {
    ended_.clear();
    backend_->Lock();
    // The frame's time belongs to the voices that sounded during it; voices requested in this
    // frame start after it.
    backend_->AdvanceFrame(voices_, unscaledDelta);
    // Requests run in the order they were made, so a start and a stop from the same frame reach
    // the mixer in that order.
    for (Request& request : requests_) {
        switch (request.kind) {
            case Request::Kind::Start:
                voices_.Start(request.id, std::move(request.settings));
                break;
            case Request::Kind::Stop:
                voices_.Stop(request.id);
                break;
            case Request::Kind::Volume:
                voices_.SetVolume(request.id, request.value);
                break;
            case Request::Kind::Pitch:
                voices_.SetPitch(request.id, request.value);
                break;
        }
    }
    for (int group = 0; group < mixer_.GroupCount(); ++group) {
        voices_.SetGroupGain(group, mixer_.GroupGain(group));
    }
    voices_.CollectEnded(ended_);
    for (auto& [id, seconds] : playing_) {
        voices_.Position(id, seconds);
    }
    backend_->Unlock();
    requests_.clear();
    // This touches the game thread's list alone, so it can wait until the lock is released. Ids
    // stopped earlier are simply not found.
    for (VoiceId id : ended_) {
        ForgetPlaying(id);
    }
}

const AudioSystem::PlayingVoice* AudioSystem::FindPlaying(VoiceId id) const {
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [id](const PlayingVoice& voice) { return voice.id == id; });
    return it == playing_.end() ? nullptr : &*it;
}

bool AudioSystem::ForgetPlaying(VoiceId id) {
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [id](const PlayingVoice& voice) { return voice.id == id; });
    if (it == playing_.end()) {
        return false;
    }
    playing_.erase(it);
    return true;
}

}  // namespace engine
