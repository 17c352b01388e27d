// A developer control beside the money counter that doubles the money with a tap (the floored
// balance is added once more). It shows itself from the first frame only in a cheats build.
#pragma once

#include "engine/input/IPointerClickHandler.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class SpriteCatalog;
}  // namespace engine

namespace Coins {

class MoneyManager;

class MoneyCheat : public engine::Component, public engine::IPointerClickHandler {
public:
    // A small button below the right end of the HUD element `counterPanel`.
    static MoneyCheat& Create(engine::RectTransform& counterPanel,
                              const engine::SpriteCatalog& sprites);

    // On the first frame: takes the money manager and hides itself unless cheats are on.
    void Start() override;
    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    MoneyManager* manager_ = nullptr;
};

}  // namespace Coins
