// The money panel of the HUD: the money icon that coins fly to and the balance in short money
// text. Every balance change pops the panel and shows the new text after a short real-time
// delay, so the number moves as the coins land. Listens to MoneyManager; built into the HUD's
// money counter element when the game scene is made.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class ShadowText;

namespace engine {
class SceneObject;
class SpriteCatalog;
class Transform;
}  // namespace engine

namespace Coins {
struct MoneySettings;
}

namespace UI {

class MoneyCounter : public engine::Component {
public:
    static constexpr const char* IconName = "Money Icon";

    MoneyCounter(ShadowText& displayText, const Coins::MoneySettings& settings);

    // Fills the HUD element `panel` with the money icon on its left, the balance text beside it
    // and the developer's money cheat at its right, and makes it the counter; its scale now is
    // the one every pop returns to.
    static MoneyCounter& Create(engine::SceneObject& panel, const Coins::MoneySettings& settings,
                                const engine::SpriteCatalog& sprites);
    // The icon of a counter made by Create under `root`, or nullptr.
    static engine::Transform* FindIcon(const engine::SceneObject& root);

    // Pops the panel and shows the money text of `value` once the delay has passed; a newer
    // change within the delay replaces it.
    void UpdateText(double value);

    ShadowText& DisplayText() const { return displayText_; }

private:
    engine::Routine ShowAfterDelay(std::string text);
    void AnimatePanel();

    ShadowText& displayText_;
    const Coins::MoneySettings& settings_;
    engine::Vector3 originalScale_ = engine::Vector3::One();
    engine::RoutineHandle textRoutine_;
    // Made once and shared by every display routine.
    engine::Wait textDelay_;
    engine::ScopedConnection moneyUpdated_;
};

}  // namespace UI
