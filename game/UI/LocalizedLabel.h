// Keeps a text label showing one localization term in the current language, following every
// language change for as long as the label lives.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class LocalizedLabel : public engine::Component {
public:
    LocalizedLabel(engine::Text& label, std::string term);

    void Refresh();

private:
    engine::Text& label_;
    std::string term_;
    engine::ScopedConnection languageChanged_;
};
