/*
 * Fills the panel in two steps: LoadView looks up the parts once, and UpdateData rewrites them at
 * each opening from the wave manager's numbers. Without a wave manager the parts keep what they
 * last showed.
 */
#include "game/UI/Views/WaveFailedView.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/Systems/TimerSettings.h"
#include "game/Systems/WaveManager.h"

namespace {

engine::Text* FindText(const engine::SceneObject& root, const char* name) {
    engine::SceneObject* object = root.Find(name);
    return object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void WaveFailedView::LoadView() {
    levelFromSkull_ = Object().Find("Level From Skull");
    levelFromText_ = FindText(Object(), "Level From Text");
    levelToText_ = FindText(Object(), "Level To Text");
}

void WaveFailedView::UpdateData() {
    const WaveManager* waves = WaveManager::Instance();
    if (waves == nullptr) {
        return;
    }
    // The loop has already lowered its wave when it opens this view.
    const int from = waves->PreviousWave();
    const int to = waves->Wave();
    // The wave that was lost decides, not the one fallen back to. If wave 10 is a boss wave and
    // the player drops to 9, the skull replaces the "10" and the second text reads "9".
    const bool boss = waves->IsBossWave(from);
    if (levelFromText_ != nullptr) {
        levelFromText_->text = std::to_string(from);
        levelFromText_->Object().SetActive(!boss);
    }
    if (levelToText_ != nullptr) {
        levelToText_->text = std::to_string(to);
    }
    if (levelFromSkull_ != nullptr) {
        levelFromSkull_->SetActive(boss);
    }
}

const engine::Wait* WaveFailedView::BannerWait(const TimerSettings& timing) const {
    return timing.WaveFailedWait();
}
