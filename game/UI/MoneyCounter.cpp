/*
 * Builds the money panel and keeps its number current. Create lays out the icon and the two text
 * labels from the panel's height, then adds the counter, whose constructor subscribes to the
 * balance event. From then on a balance change reaches UpdateText, which starts the pop at once
 * and hands the formatted text to a delayed routine that writes it through ShadowText.
 * textRoutine_ holds the one pending routine, so that a newer balance can cancel an older one.
 */
#include "game/UI/MoneyCounter.h"

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/MoneyCheat.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"
#include "game/Tools/Utils.h"
#include "game/UI/ShadowText.h"

namespace UI {

namespace {

// The look of the HUD's numbers: white face over a dark shadow, from the art direction.
constexpr engine::Color kFaceColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kShadowColor{0.118f, 0.141f, 0.2f, 0.85f};  // #1E2433
constexpr engine::Vector2 kShadowOffset{4.0f, -6.0f};
// Parts of the panel's height: the icon's size, the text's size, the gap between them.
constexpr float kIconShare = 0.86f;
constexpr float kFontShare = 0.56f;
constexpr float kGapShare = 0.12f;

engine::RectTransform& AddRect(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject(name, &parent);
    return object.AddComponent<engine::RectTransform>();
}

engine::Text& AddLabel(engine::RectTransform& rect, float fontSize, engine::Color color) {
    auto& label = rect.Object().AddComponent<engine::Text>();
    label.fontSize = fontSize;
    label.color = color;
    label.wrap = false;
    label.horizontalAlign = engine::Text::HorizontalAlign::Left;
    return label;
}

}  // namespace

// The delay is taken from the settings once, here, while the pop's scales, duration and easing are
// read again at each pop.
MoneyCounter::MoneyCounter(ShadowText& displayText, const Coins::MoneySettings& settings)
    : displayText_(displayText),
      settings_(settings),
      textDelay_{settings.textDelay, engine::TimeStream::Unscaled} {
    moneyUpdated_ =
        Coins::MoneyManager::OnMoneyUpdated.Subscribe([this](double value) { UpdateText(value); });
}

MoneyCounter& MoneyCounter::Create(engine::SceneObject& panel, const Coins::MoneySettings& settings,
                                   const engine::SpriteCatalog& sprites) {
    auto* panelRect = panel.GetComponent<engine::RectTransform>();
    if (panelRect == nullptr) {
        panelRect = &panel.AddComponent<engine::RectTransform>();
    }
    // The icon and font sizes below are worked out from this one reading, so the panel needs its
    // final height before Create is called.
    const float height = panelRect->Size().y;
    const float iconSize = height * kIconShare;
    // The icon sits in a square as wide as the panel is high, and the text starts one gap after
    // it: at height 100 the icon is 86 wide, the text starts at 112 and its font size is 56.
    const float textLeft = height * (1.0f + kGapShare);

    engine::RectTransform& icon = AddRect(panel, IconName);
    icon.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    icon.SetSize({iconSize, iconSize});
    icon.SetAnchoredPosition({height * 0.5f, 0.0f});
    auto& iconImage = icon.Object().AddComponent<engine::Image>();
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    // Without the sprite in the catalog the panel is still built, with the image left as it was
    // created.
    if (const engine::Sprite* sprite = sprites.Find("coins/money_icon")) {
        iconImage.sprite = *sprite;
    }

    // The text fills the panel right of the icon.
    engine::RectTransform& text = AddRect(panel, "Money Text");
    text.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    text.SetPivot({0.0f, 0.5f});
    // With anchors stretched over the panel the size is relative to it: at height 100 and width
    // 400 the text is 288 wide, and the shift by 112 from its left pivot ends it at the panel's
    // right edge.
    text.SetSizeDelta({-textLeft, 0.0f});
    text.SetAnchoredPosition({textLeft, 0.0f});
    const float fontSize = height * kFontShare;
    engine::RectTransform& shadowRect = AddRect(text.Object(), "Shadow");
    engine::RectTransform& faceRect = AddRect(text.Object(), "Face");
    for (engine::RectTransform* rect : {&shadowRect, &faceRect}) {
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    // Has to follow the loop, which puts both labels at zero and would undo the offset.
    shadowRect.SetAnchoredPosition(kShadowOffset);
    engine::Text& shadow = AddLabel(shadowRect, fontSize, kShadowColor);
    engine::Text& face = AddLabel(faceRect, fontSize, kFaceColor);
    auto& displayText = text.Object().AddComponent<ShadowText>(shadow, face);

    Coins::MoneyCheat::Create(*panelRect, sprites);

    auto& counter = panel.AddComponent<MoneyCounter>(displayText, settings);
    // Pops end at this scale; without this line they would end at One, the member's default.
    counter.originalScale_ = panel.GetTransform().LocalScale();
    return counter;
}

engine::Transform* MoneyCounter::FindIcon(const engine::SceneObject& root) {
    engine::SceneObject* icon = root.Find(IconName);
    return icon != nullptr ? &icon->GetTransform() : nullptr;
}

void MoneyCounter::UpdateText(double value) {
    AnimatePanel();
    // Stopping the pending routine restarts the delay: with a delay of 0.3 s and changes at 0 and
    // 0.2 s, only the second amount is shown, at 0.5 s.
    StopRoutine(textRoutine_);
    textRoutine_ = StartRoutine(ShowAfterDelay(Utils::FormatMoney(value)));
}

// Takes the text by value so that the routine owns it across the wait, after UpdateText has
// returned.
engine::Routine MoneyCounter::ShowAfterDelay(std::string text) {
    co_await engine::WaitFor{textDelay_};
    displayText_.Set(text);
    textRoutine_ = {};
}

// A running pop is not stopped: the new one takes over the scale from its first frame.
void MoneyCounter::AnimatePanel() {
    engine::Runtime& runtime = engine::Runtime::Current();
    // One draw serves all three axes, so the pop starts from a uniform scale.
    const float scale = runtime.GetRandom().Range(settings_.panelMinScale, settings_.panelMaxScale);
    runtime.Tweens()
        .Scale(GetTransform(), originalScale_, settings_.panelDuration)
        .From(engine::Vector3{scale, scale, scale})
        .SetEase(settings_.panelEasing)
        .SetUpdate(engine::TimeStream::Unscaled);
}

}  // namespace UI
