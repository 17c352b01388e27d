/*
 * Reads the powerup list from JSON into one wave and kind per entry. Load goes through the whole
 * list before it asks the reader whether anything failed, so the caller gets either the complete
 * list or an error, never a partial list.
 */
#include "game/Powerups/PowerupBalance.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "game/Tools/ContentLimits.h"

namespace Powerups {

namespace {

// The powerups that have a box, an icon and an effect; None and Deflect are no board pieces.
bool ReadBoxedType(const std::string& name, PowerupType& type) {
    if (name == "Poison") {
        type = PowerupType::Poison;
    } else if (name == "Freeze") {
        type = PowerupType::Freeze;
    } else if (name == "AreaDamage") {
        type = PowerupType::AreaDamage;
    } else {
        return false;
    }
    return true;
}

}  // namespace

engine::Result<PowerupBalance> PowerupBalance::Load(const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "PowerupBalance.json");
    engine::ContentObject root = reader.Root();
    PowerupBalance balance;
    for (const engine::ContentObject& entry : root.ReadObjectArray("powerupList")) {
        PowerupUnit unit;
        unit.wave = entry.ReadInt("wave", {1, ContentLimits::kMaxWave});
        const std::string name = entry.ReadText("type");
        // An entry that has already failed gets no second message about its kind. A readable name
        // such as "Deflect" fails here, because ReadBoxedType turns it down and leaves the kind
        // untouched.
        if (!ReadBoxedType(name, unit.type) && !entry.Failed()) {
            entry.Fail("type", "must be Poison, Freeze or AreaDamage, got \"" + name + "\"");
        }
        balance.powerupList.push_back(unit);
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<PowerupBalance>::Success(std::move(balance));
}

}  // namespace Powerups
