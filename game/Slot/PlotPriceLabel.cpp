/*
 * Keeps the label's text in step with the slot manager's price: Start fills it in once if a
 * manager exists, and each raised price change rewrites it.
 */
#include "game/Slot/PlotPriceLabel.h"

#include "engine/ui/Text.h"
#include "game/Slot/SlotManager.h"
#include "game/Tools/Utils.h"

PlotPriceLabel::PlotPriceLabel(engine::Text& text)
    : text_(text),
      priceChanged_(SlotManager::OnSlotPriceChanged.Subscribe(this, &PlotPriceLabel::Show)) {}

void PlotPriceLabel::Start() {
    if (const SlotManager* slots = SlotManager::Instance()) {
        Show(slots->SlotPrice());
    }
}

void PlotPriceLabel::Show(double price) {
    text_.text = Utils::FormatMoney(price);
}
