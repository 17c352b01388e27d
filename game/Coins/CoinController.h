// One pooled coin of a payout: pops up at the source, flies to the HUD's money icon on unscaled
// time and credits its share of the payout when its flight reaches the activation point.
// MoneyManager creates the coins at start, lends them out and takes them back when they land.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/Systems/GameSession.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class SpriteCatalog;
class Transform;
}  // namespace engine

namespace Coins {

struct MoneySettings;

class CoinController : public engine::Component {
public:
    // Raised when a coin's flight ends (not when it is recycled before).
    static inline SessionEvent<CoinController&> OnTargetReached;

    explicit CoinController(engine::SpriteRenderer& spriteRenderer)
        : spriteRenderer_(spriteRenderer) {}
    ~CoinController() override;

    // The coin template: a child of `parent` with the sprite the settings name (none when the
    // library lacks it) and the controller that flies it.
    static CoinController& CreateFromTemplate(engine::SceneObject& parent,
                                              const MoneySettings& settings,
                                              const engine::SpriteCatalog& sprites);

    // Stores target and settings, renames the object and leaves it idle (inactive).
    void Initialize(std::string newName, engine::Transform& target, const MoneySettings& settings);
    // Starts one flight carrying `value`, from `startPosition` to where the target is now.
    void Activate(double value, engine::Vector2 startPosition);
    // Credits the share now unless it was credited already.
    void ForceActivation();
    // Stops the flight without landing it and leaves the coin idle.
    void Deactivate();

    double Value() const { return value_; }
    bool Activated() const { return activated_; }
    engine::SpriteRenderer& Renderer() const { return spriteRenderer_; }

private:
    void MoveAnimation();
    // Where, from its start, the next coin bursts to before its flight.
    static engine::Vector3 BurstOffset();
    void ActivationReached();
    void TargetReached();

    // Coins launched this game, which turns each burst its own way.
    static inline SessionValue<uint32_t> burstCount_{0u};

    engine::SpriteRenderer& spriteRenderer_;
    double value_ = 0.0;
    bool activated_ = false;
    engine::Transform* target_ = nullptr;
    engine::Sequence sequence_;
    const MoneySettings* settings_ = nullptr;
};

}  // namespace Coins
