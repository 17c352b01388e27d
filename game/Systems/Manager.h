// Base of every system manager. The scene's ScriptLoader calls Initialize once on each, in the
// designers' order, before any object's first frame.
#pragma once

#include "engine/scene/Component.h"

class Manager : public engine::Component {
public:
    virtual void Initialize() = 0;
};
