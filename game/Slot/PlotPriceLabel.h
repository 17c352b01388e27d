// The price written on a locked plot's plate, so the player sees what the next plot costs
// without opening the purchase view. Every plot for sale shows the same figure: the price is
// the board's, charged for whichever plot is bought next. BoardBuilder puts one on the locked
// look of every ground slot.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class PlotPriceLabel : public engine::Component {
public:
    // Listens from construction, so a price the slot manager sets before this label's first
    // frame is not missed.
    explicit PlotPriceLabel(engine::Text& text);

    // A price set before the label was built is read here.
    void Start() override;
    void Show(double price);

    engine::Text& Label() const { return text_; }

private:
    engine::Text& text_;
    engine::ScopedConnection priceChanged_;
};
