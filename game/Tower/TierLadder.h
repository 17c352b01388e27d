// The marks that tell one tier from another at a glance, on top of the looks: a colour per tier
// (the badge behind the number), cycling through a list whose neighbours differ, so two tiers
// side by side never share one; and past the last look, bands (bronze, silver, gold, gems) drawn
// as a frame round the plate, with pips counting the tiers inside a band. Designers' data in
// content/settings/TowerLooks.json ("ladder").
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {
class ContentObject;
}

struct TierLadder {
    struct Band {
        std::string name;
        engine::Color color = engine::Color::White();
    };
    // What a tier shows beside its look and number.
    struct Marks {
        engine::Color color = engine::Color::White();
        // -1 while the tier still has a look of its own.
        int band = -1;
        int pips = 0;
    };

    std::vector<engine::Color> colors;
    std::vector<Band> bands;
    int pipsPerBand = 5;
    std::string frame;
    std::string pip;

    // Reads the "ladder" object; a list with two equal neighbours (the last and the first count as
    // neighbours, as the list repeats) fails the object, since those tiers would read alike.
    static TierLadder Read(const engine::ContentObject& ladder);

    // The look a tier shows: its own up to the last, the last past it.
    static int LookIndexOf(int tier, int lookCount);
    engine::Color ColorOf(int tier) const;
    // Tiers past the last look fill a band pip by pip, then move to the next band; past the last
    // band they stay in it and its pips count round again (the number still tells them apart).
    Marks MarksOf(int tier, int lookCount) const;
};
