/*
 * Reads the tower looks from a content file and checks the sprite names in them. Load fills a
 * local value and asks the reader once, after the last read, whether anything failed, so the
 * caller gets either the whole value or an error. CheckAgainst is a separate step, since it needs
 * a sprite catalog and Load takes only a path.
 */
#include "game/Tower/TowerLooks.h"

#include <utility>

#include "engine/content/ContentReader.h"
#include "engine/render/SpriteCatalog.h"
#include "game/Tools/ContentLimits.h"

engine::Result<TowerLooks> TowerLooks::Load(const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    const engine::ContentObject root = reader.Root();
    TowerLooks s;
    s.badge = root.ReadText("badge");
    s.rangeRadius = root.ReadFloat("rangeRadius", {0.0f, ContentLimits::kMaxDistance});
    s.touchRadius = root.ReadFloat("touchRadius", {0.0f, ContentLimits::kMaxDistance});
    s.touchLayer = root.ReadInt("touchLayer", {0, ContentLimits::kMaxLayer});
    s.labelFontSize = root.ReadFloat("labelFontSize", {1.0f, ContentLimits::kMaxFontSize});
    s.labelSize = root.ReadVector2("labelSize");
    s.ladder = TierLadder::Read(root.ReadObject("ladder"));
    // The lower bound of 0 lets an empty list through to the check after the loop, which has its
    // own message.
    for (const engine::ContentObject& entry :
         root.ReadObjectArray("looks", {0, ContentLimits::kMaxListEntries})) {
        Look look;
        look.name = entry.ReadText("name");
        look.picture = entry.ReadText("picture");
        look.plate = entry.ReadText("plate");
        look.body = entry.ReadText("body");
        look.badgePosition = entry.ReadVector2("badgePosition");
        for (const engine::ContentObject& barrel :
             entry.ReadObjectArray("barrels", {0, ContentLimits::kMaxBarrels})) {
            // The order must follow Barrel's fields: position and muzzle have the same type, so a
            // swap would still compile.
            look.barrels.push_back({barrel.ReadText("sprite"), barrel.ReadVector2("position"),
                                    barrel.ReadVector2("muzzle")});
        }
        s.looks.push_back(std::move(look));
    }
    // A tier shows one look; with none there is nothing to build.
    if (!root.Failed() && s.looks.empty()) {
        root.Fail("looks", "must have at least one look");
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<TowerLooks>::Success(std::move(s));
}

std::string TowerLooks::CheckAgainst(const engine::SpriteCatalog& sprites) const {
    auto missing = [&](const std::string& name) { return sprites.Find(name) == nullptr; };
    if (missing(badge)) {
        return "TowerLooks: no sprite \"" + badge + "\" for the badge";
    }
    for (const std::string* name : {&ladder.frame, &ladder.pip}) {
        if (missing(*name)) {
            return "TowerLooks: the ladder names no sprite \"" + *name + "\"";
        }
    }
    // Looks are checked in list order, each one's picture, plate and body before its barrels, and
    // the first missing name ends the search.
    for (const Look& look : looks) {
        for (const std::string* name : {&look.picture, &look.plate, &look.body}) {
            if (missing(*name)) {
                return "TowerLooks: look \"" + look.name + "\" names no sprite \"" + *name + "\"";
            }
        }
        for (const Barrel& barrel : look.barrels) {
            if (missing(barrel.sprite)) {
                return "TowerLooks: look \"" + look.name + "\" names no sprite \"" + barrel.sprite +
                       "\"";
            }
        }
    }
    return {};
}
