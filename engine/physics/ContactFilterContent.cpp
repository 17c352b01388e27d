/*
 * Turns a list of layer numbers into the bit mask that a filter tests colliders against.
 */
#include "engine/physics/ContactFilterContent.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace engine {

ContactFilter ReadContactFilter(const ContentObject& parent, std::string_view field) {
    const ContentObject filter = parent.ReadObject(field);
    ContactFilter result;
    // The default mask accepts every layer, so without this the bits added below would change
    // nothing.
    result.layerMask = 0;
    for (float layer : filter.ReadFloatArray("layers")) {
        // NaN slips past both range tests but not the floor comparison, so the shift below stays
        // defined.
        if (layer < 0.0f || layer > 31.0f || std::floor(layer) != layer) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", layer);
            filter.Fail("layers",
                        std::string("must hold whole layer numbers from 0 to 31, got ") + text);
            break;
        }
        result.layerMask |= 1u << static_cast<int>(layer);
    }
    result.includeTriggers = filter.ReadBool("includeTriggers");
    return result;
}

}  // namespace engine
