// A component that can be dragged: the object under the press, or the nearest one above it with
// a handler of this kind, receives the begin, every move and the end of a drag.
#pragma once

#include "engine/input/PointerEventData.h"

namespace engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
