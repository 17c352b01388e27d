// Builds one pooled tower object, the template TowerManager copies: the root with the
// controller and its parts (aiming, shooting, animator, dragger, range trigger, drawing group)
// and a touch area on a child; under the tier parent one look per entry of TowerLooks, the
// look's plate on the look itself, its first child the turning, recoiling body, the barrels
// under the body with their spawn points first, and the tier label as the body's last child;
// the band frame round the plate and the pips under the badge wait, hidden, for tiers past the
// last look (TowerTierMarks on the look).
#pragma once

#include <string>
#include <vector>

#include "game/Tower/TowerLooks.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerTierMarks.h"

class TowerController;
struct TowerSettings;

namespace engine {
class SceneObject;
class SpriteCatalog;
struct Sprite;
}  // namespace engine

class TowerBuilder {
public:
    // Drawing orders inside a tower's group, back to front.
    static constexpr int kPlateOrder = 0;
    static constexpr int kFrameOrder = 1;
    static constexpr int kBarrelOrder = 2;
    static constexpr int kBodyOrder = 3;
    static constexpr int kBadgeOrder = 4;
    static constexpr int kPipOrder = 5;
    static constexpr int kLabelOrder = 6;

    // `enemyDetectionLayer` is the layer of the enemies' detection colliders, the only ones the
    // range trigger hears. Everything handed in must outlive the towers.
    TowerBuilder(const TowerLooks& looks, const engine::SpriteCatalog& sprites,
                 const TowerSettings& settings, int enemyDetectionLayer);

    // One tower under the parent, named "Tower (index)". A sprite missing from the catalog
    // leaves its part undrawn (CheckAgainst reports it at start).
    TowerController& Build(engine::SceneObject& parent, int index) const;
    // Build as the roster's template (it keeps a copy of this builder).
    TowerManager::TowerTemplate Template() const;
    // One picture per look, for the roster's tier pictures; null where the catalog has none.
    std::vector<const engine::Sprite*> Pictures() const;

private:
    void BuildLook(engine::SceneObject& tierParent, const TowerLooks::Look& look) const;
    // The label with its badge and pips; the badge and pips go into `marks`.
    engine::SceneObject& AddLabel(engine::SceneObject& body, const TowerLooks::Look& look,
                                  TowerTierMarks::Parts& marks) const;

    const TowerLooks& looks_;
    const engine::SpriteCatalog& sprites_;
    const TowerSettings& settings_;
    int enemyDetectionLayer_;
};
