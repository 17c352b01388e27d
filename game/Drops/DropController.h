// One drop box under its parachute: its fall onto the board, its landing, its draw order and
// skin, the tap that opens it (or shows the board-full popup) and its return to the pool after
// the despawn wait. DropManager owns a fixed pool of them and activates one per new drop.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/Drops/DropType.h"
#include "game/Powerups/PowerupType.h"
#include "game/Systems/GameSession.h"

class Popup;
struct SoundData;
struct TowerStats;

namespace engine {
class Collider2D;
class SortingGroup;
class Transform;
}  // namespace engine

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace Drops {

struct DropSettings;

class DropController : public engine::Component, public engine::IPointerClickHandler {
public:
    // Draw-order units per world unit of height.
    static constexpr int SortingMultiplier = 1000;

    // The parts of the drop's object. The skeletal bodies may be null (a game whose drop
    // skeleton failed to load still drops and opens boxes, unseen).
    struct Parts {
        engine::skeleton::SkeletonAnimation* boxAnimation = nullptr;
        engine::skeleton::SkeletonAnimation* parachuteAnimation = nullptr;
        engine::SortingGroup* boxGroup = nullptr;
        engine::SortingGroup* parachuteGroup = nullptr;
        engine::Collider2D* touchCollider = nullptr;
        engine::Transform* itemPoint = nullptr;
    };

    // Every part but the two bodies must be there.
    explicit DropController(Parts parts);

    // Raised on landing; never for a box opened in mid-air.
    engine::Event<> OnLandedEvent;
    // The same for every box, with the point it landed on.
    static inline SessionEvent<engine::Vector2> OnAnyBoxLanded;

    // Stores both; the popup may be null (a refused tap then only sounds).
    void Initialize(const DropSettings& settings, Popup* popup);
    // Sets the content, then starts the fall from `start` to `target`.
    void Activate(const TowerStats& towerStats, engine::Vector3 start, engine::Vector3 target);
    void Activate(Powerups::PowerupType powerupType, engine::Vector3 start, engine::Vector3 target);

    void SetInteractable(bool set) { isInteractable_ = set; }
    // While the game is paused with a box on screen, its animations go on in real time; the
    // fall itself stays on game time. The bodies then tick on unscaled time themselves, so
    // the animations never advance twice in a frame.
    void SetToUnscaledTime();
    void SetToNormalTime();

    void OnPointerClick(const engine::PointerEventData& data) override;
    // Opens the box: the content goes to its slot, the box to the pool after the despawn wait.
    // The tap calls it once the board has room.
    void OnClickConfirmed();

    DropType Type() const { return type_; }
    // Null unless the box holds a tower.
    const TowerStats* GetTowerStats() const { return towerStats_; }
    Powerups::PowerupType GetPowerupType() const { return powerupType_; }
    // The saved content: the tower's tier or the powerup's value.
    int SavedData() const;

    bool IsInteractable() const { return isInteractable_; }
    bool IsClickable() const { return isClickable_; }
    bool IsFalling() const { return isFalling_; }
    bool UpdatesUnscaled() const { return updateUnscaled_; }
    const Parts& GetParts() const { return parts_; }

    // Counts the despawn wait down.
    void Tick() override;
    void OnDestroy() override;

private:
    void StartFall(engine::Vector3 start, engine::Vector3 target);
    void UpdateSkin();
    void SetFallSorting(float landingY);
    void SetDropSorting();
    void OnLanded();
    void PlayBox(const std::string& animation, bool loop);
    void PlayParachute(const std::string& animation, bool loop);
    void SetBodiesUnscaled(bool unscaled);
    void FinishDespawn();

    Parts parts_;
    DropType type_ = DropType::Tower;
    const TowerStats* towerStats_ = nullptr;
    Powerups::PowerupType powerupType_ = Powerups::PowerupType::None;
    engine::Tween movement_;
    bool isInteractable_ = false;
    bool isClickable_ = false;
    bool isFalling_ = false;
    bool updateUnscaled_ = false;
    // Real-time seconds left of the despawn wait while the box is opening, else negative. A
    // countdown in the tick instead of a routine, so that opening a box allocates nothing.
    float despawnRemaining_ = -1.0f;
    Popup* popup_ = nullptr;
    const DropSettings* settings_ = nullptr;
};

}  // namespace Drops
