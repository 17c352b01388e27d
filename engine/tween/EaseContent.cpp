/*
 * Turns a text field into an ease through EaseFromName; when the object has already failed, the
 * fallback is returned without recording a second error.
 */
#include "engine/tween/EaseContent.h"

#include <optional>
#include <string>

namespace engine {

Ease ReadEase(const ContentObject& object, std::string_view field, Ease fallback) {
    const std::string name = object.ReadText(field);
    if (object.Failed()) {
        return fallback;
    }
    const std::optional<Ease> ease = EaseFromName(name);
    if (!ease) {
        object.Fail(field, "names an unknown ease \"" + name + "\"");
        return fallback;
    }
    return *ease;
}

}  // namespace engine
