/*
 * Reads the enemies' animation settings from a content file into one value, checking each
 * animation name against the skeleton on the way. Load reads straight through without stopping at
 * a bad field; failures gather in the reader, which is asked once at the end, so a partly filled
 * value is never returned.
 */
#include "game/Enemy/EnemyAnimationSettings.h"

#include <string_view>

#include "engine/content/ContentReader.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Tools/ContentLimits.h"

namespace {

// Looks the name up only while no read has failed, so a field that could not be read is not also
// reported as an unknown animation.
std::string ReadAnimation(const engine::ContentObject& root, std::string_view field,
                          const engine::skeleton::SkeletonData& skeleton) {
    std::string name = root.ReadText(field);
    if (!root.Failed() && skeleton.FindAnimation(name) == nullptr) {
        root.Fail(field,
                  "names no animation of skeleton " + skeleton.name + ", got \"" + name + "\"");
    }
    return name;
}

}  // namespace

engine::Result<EnemyAnimationSettings> EnemyAnimationSettings::Load(
    const std::filesystem::path& file, const engine::skeleton::SkeletonData& skeleton) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    EnemyAnimationSettings s;
    s.moveUpAnimation = ReadAnimation(root, "moveUpAnimation", skeleton);
    s.moveSidewaysAnimation = ReadAnimation(root, "moveSidewaysAnimation", skeleton);
    s.animationReferenceSpeed = root.ReadFloat(
        "animationReferenceSpeed", {0.0f, ContentLimits::kMaxSpeed}, s.animationReferenceSpeed);
    s.animationBaseSpeed = root.ReadFloat(
        "animationBaseSpeed", {0.0f, ContentLimits::kMaxTimeScale}, s.animationBaseSpeed);
    // May be negative, which slows the walk as speed rises. With base 1, reference 1 and
    // coefficient 0.5, an enemy at speed 3 plays its walk at 1 + (3 - 1) * 0.5 = 2.
    s.animationSpeedCoefficient = root.ReadFloat(
        "animationSpeedCoefficient", {-ContentLimits::kMaxTimeScale, ContentLimits::kMaxTimeScale});
    s.hitUpAnimation = ReadAnimation(root, "hitUpAnimation", skeleton);
    s.hitSidewaysAnimation = ReadAnimation(root, "hitSidewaysAnimation", skeleton);
    // Used when a hit animation runs to its end; a turn or a death cuts the hit off with no blend.
    s.hitMixToNormal = root.ReadFloat("hitMixToNormal", engine::AtLeast(0.0f));
    s.hitDuration = root.ReadFloat("hitDuration", engine::AtLeast(0.0f));
    s.hitCurve = root.ReadCurve("hitCurve");
    // Optional: without it plain hits keep the opaque red set in the header.
    if (root.Has("hitColor")) {
        s.hitColor = root.ReadColor("hitColor");
    }
    s.hitScale = root.ReadFloat("hitScale", {0.0f, ContentLimits::kMaxScale});
    // The walking direction picks the up or the sideways pair; left or right within the pair is
    // random.
    s.deathUpLeftAnimation = ReadAnimation(root, "deathUpLeftAnimation", skeleton);
    s.deathUpRightAnimation = ReadAnimation(root, "deathUpRightAnimation", skeleton);
    s.deathSidewaysLeftAnimation = ReadAnimation(root, "deathSidewaysLeftAnimation", skeleton);
    s.deathSidewaysRightAnimation = ReadAnimation(root, "deathSidewaysRightAnimation", skeleton);
    s.explodeUpAnimation = ReadAnimation(root, "explodeUpAnimation", skeleton);
    s.explodeSidewaysAnimation = ReadAnimation(root, "explodeSidewaysAnimation", skeleton);
    // Compared with a whole-number roll from 0: a chance of 0 never explodes, and 25 explodes on
    // rolls 0 to 24.
    s.explosionChance = root.ReadFloat("explosionChance", {0.0f, 100.0f});
    s.waitTimeBeforeFadeOut = root.ReadFloat("waitTimeBeforeFadeOut", engine::AtLeast(0.0f));
    s.deathFadeOutDuration = root.ReadFloat("deathFadeOutDuration", engine::AtLeast(0.0f));
    s.poisonColor = root.ReadColor("poisonColor");
    s.freezeColor = root.ReadColor("freezeColor");
    s.damageColor = root.ReadColor("damageColor");
    s.deflectColor = root.ReadColor("deflectColor");
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<EnemyAnimationSettings>::Success(std::move(s));
}
