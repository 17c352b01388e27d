// A component that hears the finger going down on its object. The event system takes the object
// under the pointer, or the nearest one above it that has an active handler of this kind, and
// calls every such handler on it; that object becomes the pressed object.
#pragma once

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace engine
