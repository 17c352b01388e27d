// A component that hears a drag begin on its object (the one with the drag handler found under
// the press), once the finger has moved past the drag threshold while down.
#pragma once

#include "engine/input/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
