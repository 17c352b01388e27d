/*
 * Reads the settings shared by the towers from one content file into a plain struct, and hands
 * back either the whole struct or the reader's error. Single reads are not checked where they
 * stand: the reader is asked once, after the last field, so a partly filled struct never gets out.
 * Two rules that the ranges of the reads do not cover are checked by hand, the frame's size and
 * the list of text offsets.
 */
#include "game/Tower/TowerSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Tools/ContentLimits.h"

namespace {

void RequirePositive(const engine::ContentObject& object, std::string_view field,
                     engine::Vector2 value) {
    // Skipped once the object has failed, so a value left over from a failed read brings no second
    // complaint. Zero is refused as well as a negative: a frame of 200 by 0 fails.
    if (!object.Failed() && (value.x <= 0.0f || value.y <= 0.0f)) {
        object.Fail(field, "must be positive on both axes");
    }
}

}  // namespace

engine::Result<TowerSettings> TowerSettings::Load(const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    const engine::ContentObject root = reader.Root();
    TowerSettings s;
    s.aimAcceleration = root.ReadFloat("aimAcceleration", {0.0f, ContentLimits::kMaxTurnRate});
    s.aimMaxSpeed = root.ReadFloat("aimMaxSpeed", {0.0f, ContentLimits::kMaxTurnRate});
    s.aimEasing = engine::ReadEase(root, "aimEasing", engine::Ease::Linear);
    s.offsetOnGround = root.ReadVector3("offsetOnGround");
    s.offsetOnPanel = root.ReadVector3("offsetOnPanel");
    s.offsetOnDrag = root.ReadVector3("offsetOnDrag");
    s.groundLayer = root.ReadInt("groundLayer", {0, ContentLimits::kMaxLayer});
    s.panelLayer = root.ReadInt("panelLayer", {0, ContentLimits::kMaxLayer});
    s.dragLayer = root.ReadInt("dragLayer", {0, ContentLimits::kMaxLayer});
    s.mergeTolerance = root.ReadFloat("mergeTolerance", {0.0f, ContentLimits::kMaxDistance});
    s.snapSwapTolerance = root.ReadFloat("snapSwapTolerance", {0.0f, ContentLimits::kMaxDistance});
    s.trashTolerance = root.ReadFloat("trashTolerance", {0.0f, ContentLimits::kMaxDistance});
    // No range is passed here, unlike for the durations below, which must be 0 or more.
    s.mergeOffset = root.ReadFloat("mergeOffset");
    s.mergeDuration = root.ReadFloat("mergeDuration", engine::AtLeast(0.0f));
    s.barrelDuration = root.ReadFloat("barrelDuration", engine::AtLeast(0.0f));
    s.barrelEasing = root.ReadCurve("barrelEasing");
    s.barrelScale = root.ReadVector2("barrelScale", {0.0f, ContentLimits::kMaxScale});
    s.bodyDuration = root.ReadFloat("bodyDuration", engine::AtLeast(0.0f));
    s.bodyEasing = root.ReadCurve("bodyEasing");
    s.bodyPosition = root.ReadVector2("bodyPosition");
    s.maxRectSize = root.ReadVector2("maxRectSize");
    // A frame of zero would scale every look to nothing.
    RequirePositive(root, "maxRectSize", s.maxRectSize);
    // The entries keep the order of the file, because they are looked up by position.
    for (const engine::ContentObject& offset :
         root.ReadObjectArray("textOffsets", {0, ContentLimits::kMaxListEntries})) {
        s.textOffsets.push_back({offset.ReadFloat("x"), offset.ReadFloat("y")});
    }
    // Every tier past the list uses the last entry, so there must be one.
    if (!root.Failed() && s.textOffsets.empty()) {
        root.Fail("textOffsets", "must have at least one entry");
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<TowerSettings>::Success(std::move(s));
}
