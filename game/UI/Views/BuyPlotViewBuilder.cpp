/*
 * Reads the looks and sounds of the plot view's buttons from JSON, then attaches the button
 * components to elements that already exist under the view and hands them over through SetButtons.
 * Load comes first, because the builder takes its layout as input. The builder keeps references to
 * the layout, button settings and sprite catalog, so all three must outlive it.
 */
#include "game/UI/Views/BuyPlotViewBuilder.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/SoundLibrary.h"
#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Buttons/PurchaseLooks.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/ViewButtonPress.h"

namespace {

// Elements are looked up by these exact names. The error text in Build spells them out again, so a
// renamed element has to be changed in both places.
constexpr const char* kBuyPlotButton = "Buy Plot Button";
constexpr const char* kPriceText = "Price Text";
constexpr const char* kPopup = "Popup";
constexpr const char* kCloseButton = "Close Button";

}  // namespace

engine::Result<BuyPlotViewBuilder::Layout> BuyPlotViewBuilder::Layout::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "scene" / "buy_plot_view.json");
    const engine::ContentObject root = reader.Root();
    Layout layout;
    const engine::ContentObject buy = root.ReadObject("buyPlotButton");
    layout.enabledFace = buy.ReadText("enabledFace");
    layout.disabledFace = buy.ReadText("disabledFace");
    layout.buyPlotButton = Press::Read(buy, sounds);
    layout.buySound = sounds.Read(buy, "buySound");
    layout.disabledSound = sounds.Read(buy, "disabledSound");
    layout.closeButton = Press::Read(root.ReadObject("closeButton"), sounds);
    // One check after all the reads covers the whole file, so a partly read layout is never
    // returned as a success.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<Layout>::Success(layout);
}

bool BuyPlotViewBuilder::Build(BuyPlotView& view) const {
    engine::SceneObject& object = view.Object();
    engine::SceneObject* buyObject = object.Find(kBuyPlotButton);
    engine::SceneObject* priceObject = object.Find(kPriceText);
    engine::SceneObject* popupObject = object.Find(kPopup);
    engine::SceneObject* closeObject = object.Find(kCloseButton);
    ShadowText* price = priceObject != nullptr ? priceObject->GetComponent<ShadowText>() : nullptr;
    Popup* popup = popupObject != nullptr ? popupObject->GetComponent<Popup>() : nullptr;
    engine::Image* face = buyObject != nullptr ? buyObject->GetComponent<engine::Image>() : nullptr;
    // buyObject needs no test of its own: without it face is null too, and the same holds for the
    // price and popup objects. Nothing has been added to the view yet, so a failed build leaves
    // its elements as they were.
    if (face == nullptr || price == nullptr || popup == nullptr || closeObject == nullptr) {
        object.GetRuntime().GetLog().Error(
            "The plot view needs the elements \"Buy Plot Button\" (an image), \"Price Text\" (a "
            "shadow text), \"Popup\" and \"Close Button\"; its buttons are left out");
        return false;
    }
    UI::Buttons::PurchaseLooks looks;
    looks.enabledFace = sprites_.Find(layout_.enabledFace);
    looks.disabledFace = sprites_.Find(layout_.disabledFace);
    looks.faceImage = face;
    // The pressable part is made first because the plot button takes a reference to it.
    UI::Buttons::PressableButton& buyPress =
        layout_.buyPlotButton.AddTo(object, *buyObject, buttons_, "The plot view");
    auto& buyPlotButton = buyObject->AddComponent<UI::Buttons::BuyPlotButton>(
        buyPress, *price, *popup, looks, layout_.buySound, layout_.disabledSound);
    // The close button is made while the arguments are evaluated, so the view receives both
    // buttons in one call.
    view.SetButtons(buyPlotButton,
                    layout_.closeButton.AddTo(object, *closeObject, buttons_, "The plot view"));
    return true;
}

BuyPlotView* BuyPlotViewBuilder::FindView(const engine::SceneObject& canvas) {
    std::vector<BuyPlotView*> views;
    canvas.GetComponentsInChildren(views, true);
    // The first view found is used if the canvas holds several.
    return views.empty() ? nullptr : views.front();
}
