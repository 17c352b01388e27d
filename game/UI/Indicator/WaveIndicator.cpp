#include "game/UI/Indicator/WaveIndicator.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/AudioManager.h"
#include "game/UI/Indicator/IndicatorSettings.h"
#include "game/UI/Indicator/IndicatorSlot.h"

namespace UI::Indicator {

WaveIndicator::WaveIndicator(const IndicatorSettings& settings, const TimerSettings& timing,
                             Feed feed)
    : settings_(settings), timing_(timing), feed_(std::move(feed)) {
    timing_.Setup();
}

void WaveIndicator::Awake() {
    if (feed_.waveEnded != nullptr) {
        waveEnded_ = feed_.waveEnded->Subscribe([this] { UpdateIndicator(); });
    }
    if (feed_.waveChangedByEditor != nullptr) {
        waveChangedByEditor_ = feed_.waveChangedByEditor->Subscribe([this] { UpdateIndicator(); });
    }
    if (Object().Children().size() != Count) {
        engine::Runtime::Current().GetLog().Error(SlotCountError);
        return;
    }
    for (int i = 0; i < Count; ++i) {
        IndicatorSlot* slot = Object().Children()[i]->GetComponent<IndicatorSlot>();
        if (slot == nullptr) {
            // A child that is no marker cannot take part in the row either.
            engine::Runtime::Current().GetLog().Error(SlotCountError);
            indicators_ = {};
            return;
        }
        indicators_[i] = slot;
    }
    for (IndicatorSlot* slot : indicators_) {
        slot->Initialize(settings_);
    }
    setUp_ = true;
}

void WaveIndicator::Start() {
    lastWave_ = CurrentWave();
    if (setUp_) {
        Refresh();
    }
}

int WaveIndicator::CurrentWave() const {
    return feed_.currentWave ? feed_.currentWave() : 1;
}

// An indicator whose slots could not be set up stays inert: it has no row to slide.
void WaveIndicator::UpdateIndicator() {
    if (!setUp_) {
        return;
    }
    StopRoutine(delayRoutine_);
    delayRoutine_ = StartRoutine(UpdateAfterDelay());
}

engine::Routine WaveIndicator::UpdateAfterDelay() {
    co_await engine::WaitFor{timing_.DelayBeforeIndicator()};
    delayRoutine_ = {};
    // An earlier slide still running is finished first, so two never overlap.
    for (IndicatorSlot* slot : indicators_) {
        slot->SkipAnimations();
    }
    CheckWave();
}

// A change by several waves slides by one place only; the refresh writes the right numbers.
void WaveIndicator::CheckWave() {
    const int wave = CurrentWave();
    if (lastWave_ < wave) {
        SlideForward();
    } else if (wave < lastWave_) {
        SlideBack();
    }
    lastWave_ = wave;
}

void WaveIndicator::SlideForward() {
    for (int k = Count - 1; k >= 1; --k) {
        IndicatorSlot& slot = *indicators_[k];
        slot.Activate();
        slot.MoveTo(*indicators_[k - 1], k == 3);
        if (k == Count - 1) {
            slot.FadeIn();
        }
        if (k == 1) {
            slot.FadeOut();
        }
    }
    // The far end's place is read before any tween has moved, so it is still the parking place.
    IndicatorSlot& parked = *indicators_[0];
    parked.Deactivate();
    parked.MoveToWithoutAnimation(*indicators_[Count - 1]);
    for (int i = 0; i < Count - 1; ++i) {
        indicators_[i] = indicators_[i + 1];
    }
    indicators_[Count - 1] = &parked;
    AudioManager::Play(settings_.switchSound);
    Refresh();
}

void WaveIndicator::SlideBack() {
    for (int k = 0; k <= Count - 2; ++k) {
        IndicatorSlot& slot = *indicators_[k];
        slot.Activate();
        slot.MoveTo(*indicators_[k + 1], k == 1);
        if (k == 0) {
            slot.FadeIn();
        }
        if (k == Count - 2) {
            slot.FadeOut();
        }
    }
    IndicatorSlot& parked = *indicators_[Count - 1];
    parked.Deactivate();
    parked.MoveToWithoutAnimation(*indicators_[0]);
    for (int i = Count - 1; i >= 1; --i) {
        indicators_[i] = indicators_[i - 1];
    }
    indicators_[0] = &parked;
    AudioManager::Play(settings_.switchSound);
    Refresh();
}

void WaveIndicator::Refresh() {
    const int current = CurrentWave();
    for (int k = 1; k <= 3; ++k) {
        const int wave = current + k - 2;
        indicators_[k]->SetData(wave, feed_.isBossWave && feed_.isBossWave(wave));
    }
}

}  // namespace UI::Indicator
