// A component that hears the end of a drag on its object: the finger lifted, or the app lost
// focus while the finger was down.
#pragma once

#include "engine/input/PointerEventData.h"

namespace engine {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
