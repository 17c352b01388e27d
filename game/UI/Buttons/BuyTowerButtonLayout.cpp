/*
 * Reads the buy button's layout from JSON and rejects one the builder could not work with. Load
 * fills the fields one after another and, along the way, checks that the face is an image and
 * contains the named elements that the builder uses without testing for null. Problems are noted
 * in the reader, and the single test at the end turns them into a failed result.
 */
#include "game/UI/Buttons/BuyTowerButtonLayout.h"

#include "engine/content/ContentReader.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

namespace UI::Buttons {

namespace {

// Searches depth first, a parent before its children, and stops at the first match; a second
// element with the same name is never looked at. The returned pointer leads into the tree passed
// in, so it is good only while that tree lives unchanged.
const ElementLayout* FindElement(const ElementLayout& element, const std::string& name) {
    if (element.name == name) {
        return &element;
    }
    for (const ElementLayout& child : element.children) {
        if (const ElementLayout* found = FindElement(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// kindName is the wording for the error message. Nothing links it to kind, so the two must be
// changed together.
struct RequiredElement {
    const char* name;
    ElementLayout::Kind kind;
    const char* kindName;
};

// The builder hangs the price and the tier picture on these; without them the button could not
// show what it costs.
constexpr RequiredElement kRequired[] = {
    {"Price Text", ElementLayout::Kind::ShadowText, "shadowText"},
    {"Tier Picture", ElementLayout::Kind::Image, "image"},
    {"Tier Number", ElementLayout::Kind::Text, "text"},
};

}  // namespace

engine::Result<BuyTowerButtonLayout> BuyTowerButtonLayout::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "scene" / "buy_button.json");
    const engine::ContentObject root = reader.Root();
    BuyTowerButtonLayout layout;
    const engine::ContentObject looks = root.ReadObject("looks");
    layout.enabledFace = looks.ReadText("enabledFace");
    layout.enabledDepth = looks.ReadText("enabledDepth");
    layout.disabledFace = looks.ReadText("disabledFace");
    layout.disabledDepth = looks.ReadText("disabledDepth");
    layout.face = ElementLayout::Read(root.ReadObject("face"));
    // Tested only while nothing has failed, so a face that could not be read is not also reported
    // as having the wrong kind.
    if (!root.Failed() && layout.face.kind != ElementLayout::Kind::Image) {
        root.Fail("face.kind", "must be image: the face shows the enabled and disabled looks");
    }
    for (const RequiredElement& required : kRequired) {
        const ElementLayout* element = FindElement(layout.face, required.name);
        // A missing element and one of the wrong kind give the same message: a "Tier Number" that
        // is an image is reported as needing a text element of that name.
        if (!root.Failed() && (element == nullptr || element->kind != required.kind)) {
            root.Fail("face", std::string("needs a ") + required.kindName + " element named \"" +
                                  required.name + "\"");
        }
    }
    // These names are not compared with the face here; the builder passes over those it cannot
    // find.
    layout.moveElements = root.ReadTextArray("moveElements");
    layout.darkenElements = root.ReadTextArray("darkenElements");
    layout.moveOffset = root.ReadFloat("moveOffset");
    layout.clickSound = sounds.Read(root, "clickSound");
    layout.buySound = sounds.Read(root, "buySound");
    layout.disabledSound = sounds.Read(root, "disabledSound");
    const engine::ContentObject picture = root.ReadObject("tierPicture");
    layout.maxRectSize = picture.ReadVector2("maxRectSize");
    layout.highlightDuration = picture.ReadFloat("highlightDuration", engine::AtLeast(0.0f));
    layout.highlightScale = picture.ReadFloat("highlightScale", {0.0f, ContentLimits::kMaxScale});
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<BuyTowerButtonLayout>::Success(std::move(layout));
}

}  // namespace UI::Buttons
