/*
 * Turns SVG text into sprite records and keeps them by name, reading only the root element's
 * attributes and none of the drawing. LoadFolder gathers the files, sorts them and passes the text
 * of each through ParseSvg, then Add stores the result. ParseSvg cuts out the root's attribute
 * text, looks attributes up in it and converts their values, giving up at the first bad one. The
 * cut pieces are views into the caller's text, which must outlive them, while the finished sprite
 * owns its name.
 */
#include "engine/render/SpriteCatalog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The attribute text of the root <svg ...> element, or nothing when there is none. Comments are
// skipped, so a commented-out element is not taken for the root.
std::optional<std::string_view> RootElementAttributes(std::string_view text) {
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        if (text.substr(pos).starts_with("<!--")) {
            // An unclosed comment swallows the rest of the text, so no root can follow it.
            size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            pos = end + 3;
            continue;
        }
        // The character behind the four of the opening must end the element's name, so an element
        // named svgx is passed over.
        size_t after = pos + 4;
        if (text.substr(pos).starts_with("<svg") && after < text.size() &&
            (std::isspace(static_cast<unsigned char>(text[after])) || text[after] == '>' ||
             text[after] == '/')) {
            size_t end = text.find('>', after);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            return text.substr(after, end - after);
        }
        // Without this step find would return the same bracket forever.
        ++pos;
    }
    return std::nullopt;
}

// Scans for the name and returns what stands between the quotes after its equals sign. A name
// followed by an equals sign but no complete quoted value ends the search with nothing.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name) {
    size_t pos = 0;
    while ((pos = attributes.find(name, pos)) != std::string_view::npos) {
        // A search for width must not stop inside stroke-width, so the name has to follow white
        // space or open the text.
        bool startsWord = pos == 0 || std::isspace(static_cast<unsigned char>(attributes[pos - 1]));
        size_t eq = pos + name.size();
        while (eq < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[eq]))) {
            ++eq;
        }
        if (startsWord && eq < attributes.size() && attributes[eq] == '=') {
            size_t quote = eq + 1;
            while (quote < attributes.size() &&
                   std::isspace(static_cast<unsigned char>(attributes[quote]))) {
                ++quote;
            }
            if (quote < attributes.size() &&
                (attributes[quote] == '"' || attributes[quote] == '\'')) {
                // The value ends at the same kind of quote that opened it, so the other kind may
                // stand inside.
                size_t close = attributes.find(attributes[quote], quote + 1);
                if (close != std::string_view::npos) {
                    return attributes.substr(quote + 1, close - quote - 1);
                }
            }
            return std::nullopt;
        }
        pos += name.size();
    }
    return std::nullopt;
}

// Numbers separated by spaces or commas; nothing if any item is not a number.
std::optional<std::vector<float>> Numbers(std::string_view text) {
    std::vector<float> values;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',') {
            ++i;
            continue;
        }
        float value = 0.0f;
        // from_chars ignores the locale, so the decimal sign is a point on every machine.
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (ec != std::errc{}) {
            return std::nullopt;
        }
        values.push_back(value);
        // A successful parse consumes at least one character, so the loop advances. No separator
        // is needed before a minus sign: "10-5" gives 10 and -5.
        i = static_cast<size_t>(end - text.data());
    }
    // Blank text gives an empty list rather than a failure, so callers check the count as well.
    return values;
}

// A length in user units: a plain number or one in "px". Other units have no fixed pixel size.
std::optional<float> PixelLength(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // "64px" is cut to "64" and gives 64, while "50%" keeps its sign and fails in Numbers.
    if (text.ends_with("px")) {
        text.remove_suffix(2);
    }
    auto values = Numbers(text);
    if (!values || values->size() != 1 || (*values)[0] <= 0.0f) {
        return std::nullopt;
    }
    return (*values)[0];
}

}  // namespace

// Any attribute that is read must be well formed: a bad optional one fails the whole sprite
// instead of falling back to its default. The error text is written only on failure, and error may
// be null.
std::optional<Sprite> SpriteCatalog::ParseSvg(std::string name, std::string_view svgText,
                                              std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<Sprite> {
        if (error != nullptr) {
            *error = what;
        }
        return std::nullopt;
    };
    auto attributes = RootElementAttributes(svgText);
    if (!attributes) {
        return fail("no <svg> element");
    }
    Sprite sprite;
    sprite.name = std::move(name);
    auto width = Attribute(*attributes, "width");
    auto height = Attribute(*attributes, "height");
    // Only the pair counts: with one of them alone the size comes from the viewBox. When both are
    // there and one is bad, such as a width of "100%", parsing fails without trying the viewBox.
    if (width && height) {
        auto w = PixelLength(*width);
        auto h = PixelLength(*height);
        if (!w || !h) {
            return fail("width and height must be positive pixel lengths, got \"" +
                        std::string(*width) + "\" and \"" + std::string(*height) + "\"");
        }
        sprite.pixelSize = {*w, *h};
    } else if (auto viewBox = Attribute(*attributes, "viewBox")) {
        auto box = Numbers(*viewBox);
        if (!box || box->size() != 4 || (*box)[2] <= 0.0f || (*box)[3] <= 0.0f) {
            return fail("viewBox must be four numbers with a positive size, got \"" +
                        std::string(*viewBox) + "\"");
        }
        // The first two numbers are the box's origin and do not affect the size: "0 0 108 216"
        // gives 108 by 216.
        sprite.pixelSize = {(*box)[2], (*box)[3]};
    } else {
        return fail("the <svg> element declares neither width and height nor a viewBox");
    }
    // When this is left out, the pivot keeps Sprite's default, the centre.
    if (auto pivot = Attribute(*attributes, "data-pivot")) {
        auto values = Numbers(*pivot);
        if (!values || values->size() != 2) {
            return fail("data-pivot must be two numbers, got \"" + std::string(*pivot) + "\"");
        }
        sprite.pivot = {(*values)[0], (*values)[1]};
    }
    if (auto border = Attribute(*attributes, "data-border")) {
        auto values = Numbers(*border);
        if (!values || values->size() != 4 ||
            std::any_of(values->begin(), values->end(), [](float v) { return v < 0.0f; })) {
            return fail("data-border must be four non-negative numbers, got \"" +
                        std::string(*border) + "\"");
        }
        // Filled in the order SpriteBorder declares its fields, so reordering them there would
        // swap the sides here.
        sprite.border = {(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
    }
    return sprite;
}

bool SpriteCatalog::LoadFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    // With an error code passed in, a missing path makes is_directory return false instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (error != nullptr) {
            *error = folder + ": not a folder of sprites";
        }
        return false;
    }
    // Sorted so that a fault is always reported for the same file.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // generic_string writes forward slashes on every platform, so ui/panel.svg is named
        // "ui/panel" everywhere.
        fs::path relative = fs::relative(file, folder).replace_extension();
        std::string problem;
        auto sprite = ParseSvg(relative.generic_string(), text.str(), &problem);
        if (!sprite) {
            if (error != nullptr) {
                *error = file.string() + ": " + problem;
            }
            return false;
        }
        Add(std::move(*sprite));
    }
    return true;
}

void SpriteCatalog::Add(Sprite sprite) {
    // Copied out first, because moving the sprite takes its name along.
    std::string key = sprite.name;
    sprites_.insert_or_assign(std::move(key), std::move(sprite));
}

const Sprite* SpriteCatalog::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    // Points into the map, whose entries stay put while others are added; adding the same name
    // again overwrites the sprite pointed at.
    return it != sprites_.end() ? &it->second : nullptr;
}

std::vector<std::string> SpriteCatalog::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    // The map is ordered by name, so the list comes out sorted.
    for (const auto& [name, sprite] : sprites_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
