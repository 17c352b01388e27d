// A component that hears the finger lifting after it went down on its object, wherever the
// finger is by then: the event system sends the release to the pressed object.
#pragma once

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace engine
