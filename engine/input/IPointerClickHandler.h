// A component that hears taps: the finger went down on its object and came up on it again
// without a drag in between. Found under the pointer like a down handler; an object with only a
// click handler still becomes the pressed object.
#pragma once

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
