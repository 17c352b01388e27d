/*
 * Reads typed values out of a parsed JSON object and checks each for presence, type and, where
 * asked, range. Most reads start in Field, which finds the value or records it as missing; the
 * typed step after it converts the value or records why it can't. Objects made from one another
 * share a single state, so the first fault found through one of them makes later lookups through
 * the others return defaults. Callers can therefore read a whole structure without testing each
 * step, and ask Failed once before using the result.
 */
#include "engine/content/ContentObject.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ContentState.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A short rendering of a bad value for the error line: long arrays and objects are cut.
std::string Describe(const Json& value) {
    constexpr size_t kLongest = 40;
    std::string text = value.dump();
    // The three dots count towards the limit: a text of 41 characters keeps its first 37 and ends
    // up 40 long.
    if (text.size() > kLongest) {
        text = text.substr(0, kLongest - 3) + "...";
    }
    return text;
}

std::string IndexPath(std::string_view path, size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// The shortest text that reads back as the same number, for "got ..." in range errors.
template <typename Number>
std::string NumberText(Number value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the returned end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// A null value that lives as long as the program, so an object returned after a failed ReadObject
// still has a node to point at.
const Json& NullJson() {
    static const Json null;
    return null;
}

}  // namespace

// Stores the node's address without copying the JSON, so the value must outlive this object.
ContentObject::ContentObject(std::shared_ptr<ContentState> state, const Json* node,
                             std::string path)
    : state_(std::move(state)), node_(node), path_(std::move(path)) {}

bool ContentObject::Failed() const {
    return !state_->error.empty();
}

// Keeps the first line and drops later ones, because faults after the first are often only its
// consequences. It can be const because the error sits behind the shared pointer.
void ContentObject::Record(std::string line) const {
    if (state_->error.empty()) {
        state_->error = state_->fileName + ": " + line;
    }
}

void ContentObject::Fail(std::string_view field, std::string_view problem) const {
    Record(PathOf(field) + " " + std::string(problem));
}

// The root object has an empty path, so its fields get no leading dot: "health" at the root,
// "basicEnemyStats.health" one level down.
std::string ContentObject::PathOf(std::string_view field) const {
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

// Expects the full path, already built by the caller, so that array entries can be named as well.
// Fail differs: it takes a bare field name and adds this object's path itself.
void ContentObject::FailType(std::string_view path, std::string_view expected,
                             const Json& got) const {
    Record("field \"" + std::string(path) + "\" must be " + std::string(expected) + ", got " +
           Describe(got));
}

// Records nothing. A field written as null still counts as present, so an optional read of it ends
// in a type error, not in the fallback.
bool ContentObject::Has(std::string_view field) const {
    return node_ != nullptr && node_->is_object() && node_->contains(field);
}

// The early return after a failure is what makes later reads fall through to their defaults. On a
// node that isn't an object, find gives end(), which is reported as a missing field.
const Json* ContentObject::Field(std::string_view field) const {
    if (Failed() || node_ == nullptr) {
        return nullptr;
    }
    auto it = node_->find(field);
    if (it == node_->end()) {
        Record("missing field \"" + PathOf(field) + "\"");
        return nullptr;
    }
    return &*it;
}

double ContentObject::NumberAt(const Json& value, std::string_view path) const {
    if (!value.is_number()) {
        FailType(path, "a number", value);
        return 0.0;
    }
    return value.get<double>();
}

int ContentObject::ReadInt(std::string_view field) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0;
    }
    // A designer may write 5.0 for 5; anything with a fraction or beyond int is refused.
    const std::string path = PathOf(field);
    if (!value->is_number()) {
        FailType(path, "a whole number", *value);
        return 0;
    }
    double number = value->get<double>();
    // A double holds every int exactly, so these comparisons are exact, and they must come before
    // the cast, which is undefined for values beyond int. 5.0 passes, while 5.5 differs from its
    // floor and is refused.
    if (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        FailType(path, "a whole number", *value);
        return 0;
    }
    return static_cast<int>(number);
}

float ContentObject::ReadFloat(std::string_view field) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return 0.0f;
    }
    double number = NumberAt(*value, PathOf(field));
    // Checked before narrowing, as a double such as 1e39 has no finite float. A failed NumberAt
    // gives 0, which passes here and leaves its own error in place.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        FailType(PathOf(field), "a number within single precision", *value);
        return 0.0f;
    }
    return static_cast<float>(number);
}

double ContentObject::ReadDouble(std::string_view field) const {
    const Json* value = Field(field);
    return value == nullptr ? 0.0 : NumberAt(*value, PathOf(field));
}

// After an earlier fault the value comes back unchecked, even when it lies outside the range: a
// missing field with range 1 to 1000 reads as 0, not 1. Only a fault found here returns the
// minimum. Code that relies on the bounds must ask Failed first.
template <typename Number>
Number ContentObject::InRange(std::string_view field, Number value, Range<Number> range) const {
    if (Failed() || range.Contains(value)) {
        return value;
    }
    const std::string bounds = range.Unbounded() ? "at least " + NumberText(range.minimum)
                                                 : "between " + NumberText(range.minimum) +
                                                       " and " + NumberText(range.maximum);
    Fail(field, "must be " + bounds + ", got " + NumberText(value));
    return range.minimum;
}

int ContentObject::ReadInt(std::string_view field, Range<int> range) const {
    return InRange(field, ReadInt(field), range);
}

float ContentObject::ReadFloat(std::string_view field, Range<float> range) const {
    return InRange(field, ReadFloat(field), range);
}

double ContentObject::ReadDouble(std::string_view field, Range<double> range) const {
    return InRange(field, ReadDouble(field), range);
}

int ContentObject::ReadInt(std::string_view field, Range<int> range, int fallback) const {
    // The fallback is returned as given, without a range check. It covers absence only: a field
    // that is present but wrong records an error.
    return Has(field) ? ReadInt(field, range) : fallback;
}

float ContentObject::ReadFloat(std::string_view field, Range<float> range, float fallback) const {
    return Has(field) ? ReadFloat(field, range) : fallback;
}

double ContentObject::ReadDouble(std::string_view field, Range<double> range,
                                 double fallback) const {
    return Has(field) ? ReadDouble(field, range) : fallback;
}

const Json* ContentObject::ArrayField(std::string_view field, std::string_view expected,
                                      CountRange count) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->is_array()) {
        FailType(PathOf(field), expected, *value);
        return nullptr;
    }
    // Counted before any entry is read, so a huge array costs nothing beyond its parse.
    const size_t size = value->size();
    // The bounds are cast to size_t, so a negative minimum would turn into a huge one and refuse
    // every array. The default kAnyCount has minimum 0 and no top, and lets any length through.
    if (size < static_cast<size_t>(count.minimum) ||
        (!count.Unbounded() && size > static_cast<size_t>(count.maximum))) {
        const std::string bounds = count.Unbounded() ? "at least " + NumberText(count.minimum)
                                                     : "between " + NumberText(count.minimum) +
                                                           " and " + NumberText(count.maximum);
        Fail(field, "must have " + bounds + " entries, got " + NumberText(size));
        return nullptr;
    }
    return value;
}

bool ContentObject::ReadBool(std::string_view field) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        FailType(PathOf(field), "true or false", *value);
        return false;
    }
    return value->get<bool>();
}

std::string ContentObject::ReadText(std::string_view field) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        FailType(PathOf(field), "a text", *value);
        return {};
    }
    return value->get<std::string>();
}

std::vector<float> ContentObject::ReadFloatArray(std::string_view field, CountRange count) const {
    const Json* value = ArrayField(field, "an array of numbers", count);
    std::vector<float> result;
    if (value == nullptr) {
        return result;
    }
    const std::string path = PathOf(field);
    // Stops after the first bad entry, whose 0 has already been appended, so a failed read can
    // return a partial array. ReadTextArray returns an empty one instead.
    for (size_t i = 0; i < value->size() && !Failed(); ++i) {
        result.push_back(static_cast<float>(NumberAt((*value)[i], IndexPath(path, i))));
    }
    return result;
}

std::vector<std::string> ContentObject::ReadTextArray(std::string_view field,
                                                      CountRange count) const {
    const Json* value = ArrayField(field, "an array of texts", count);
    std::vector<std::string> result;
    if (value == nullptr) {
        return result;
    }
    const std::string path = PathOf(field);
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& entry = (*value)[i];
        if (!entry.is_string()) {
            FailType(IndexPath(path, i), "a text", entry);
            return {};
        }
        result.push_back(entry.get<std::string>());
    }
    return result;
}

// `size` is 2 or 3, and with 2 the z axis stays 0. An array of the wrong length is not an object
// either, so [1, 2, 3] read with size 2 reaches the last branch and is reported with the expected
// forms.
Vector3 ContentObject::VectorAt(const Json& value, std::string_view path, int size) const {
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    const std::string expected =
        size == 2 ? "[x, y] or {\"x\", \"y\"}" : "[x, y, z] or {\"x\", \"y\", \"z\"}";
    float axes[3] = {0.0f, 0.0f, 0.0f};
    if (value.is_array() && value.size() == static_cast<size_t>(size)) {
        for (int i = 0; i < size; ++i) {
            axes[i] = static_cast<float>(NumberAt(value[i], IndexPath(path, i)));
        }
    } else if (value.is_object()) {
        for (int i = 0; i < size && !Failed(); ++i) {
            auto it = value.find(kAxes[i]);
            if (it == value.end()) {
                Record("missing field \"" + std::string(path) + "." + kAxes[i] + "\"");
                break;
            }
            axes[i] = static_cast<float>(NumberAt(*it, std::string(path) + "." + kAxes[i]));
        }
    } else {
        FailType(path, expected, value);
    }
    return {axes[0], axes[1], axes[2]};
}

Vector2 ContentObject::ReadVector2(std::string_view field) const {
    const Json* value = Field(field);
    return value == nullptr ? Vector2{} : VectorAt(*value, PathOf(field), 2).XY();
}

Vector2 ContentObject::ReadVector2(std::string_view field, Range<float> range) const {
    const Vector2 value = ReadVector2(field);
    // The bare field name, not PathOf: InRange reports through Fail, which adds this object's
    // path, so a full path here would show the prefix twice. Braced initialisation runs left to
    // right, so a bad x is reported before a bad y.
    const std::string path(field);
    return {InRange(path + ".x", value.x, range), InRange(path + ".y", value.y, range)};
}

Vector3 ContentObject::ReadVector3(std::string_view field) const {
    const Json* value = Field(field);
    return value == nullptr ? Vector3{} : VectorAt(*value, PathOf(field), 3);
}

Color ContentObject::ReadColor(std::string_view field) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return Color::White();
    }
    const std::string path = PathOf(field);
    if (value->is_string()) {
        auto color = Color::FromHex(value->get<std::string>());
        if (!color) {
            FailType(path, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", *value);
            return Color::White();
        }
        return *color;
    }
    if (!value->is_object()) {
        FailType(path, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or {\"r\", \"g\", \"b\", \"a\"}",
                 *value);
        return Color::White();
    }
    // Wraps the same JSON value as an object of its own, so that each channel gets the ordinary
    // range check, a path ending in ".r" or the like, and the shared error state. Only alpha has a
    // fallback; leaving out another channel is an error.
    ContentObject channels(state_, value, path);
    return Color{channels.ReadFloat("r", {0.0f, 1.0f}), channels.ReadFloat("g", {0.0f, 1.0f}),
                 channels.ReadFloat("b", {0.0f, 1.0f}),
                 channels.ReadFloat("a", {0.0f, 1.0f}, 1.0f)};
}

// Reads one curve key and reports its form through `shortForm`. A short key leaves here with its
// default tangents, because its slopes depend on neighbours that ReadCurve may not have read yet.
// A value of neither form leaves `shortForm` untouched, so the caller sets it beforehand.
Keyframe ContentObject::KeyAt(const Json& value, std::string_view path, bool& shortForm) const {
    Keyframe key;
    if (value.is_array() && value.size() == 2) {
        shortForm = true;
        key.time = static_cast<float>(NumberAt(value[0], IndexPath(path, 0)));
        key.value = static_cast<float>(NumberAt(value[1], IndexPath(path, 1)));
        return key;
    }
    if (!value.is_object()) {
        FailType(path,
                 "a key [time, value] or {\"time\", \"value\", \"inTangent\", \"outTangent\"}",
                 value);
        return key;
    }
    shortForm = false;
    ContentObject object(state_, &value, std::string(path));
    key.time = object.ReadFloat("time");
    key.value = object.ReadFloat("value");
    key.inTangent = object.ReadFloat("inTangent");
    key.outTangent = object.ReadFloat("outTangent");
    return key;
}

Curve ContentObject::ReadCurve(std::string_view field) const {
    const Json* value = Field(field);
    if (value == nullptr) {
        return {};
    }
    const std::string path = PathOf(field);
    if (!value->is_array() || value->empty()) {
        FailType(path, "a curve: a non-empty array of keys", *value);
        return {};
    }
    std::vector<Keyframe> keys;
    // Runs parallel to `keys`, entry for entry, and tells the tangent pass below which keys to
    // fill in.
    std::vector<bool> shortForms;
    for (size_t i = 0; i < value->size() && !Failed(); ++i) {
        bool shortForm = false;
        keys.push_back(KeyAt((*value)[i], IndexPath(path, i), shortForm));
        shortForms.push_back(shortForm);
    }
    // Bad keys hold default values, so stopping here keeps the order check and the slopes from
    // working on them.
    if (Failed()) {
        return {};
    }
    // Short-form keys get the slopes of the straight lines to their neighbours, so the curve runs
    // straight from key to key; keys must come in time order for that to mean anything.
    for (size_t i = 1; i < keys.size(); ++i) {
        // Equal times are refused too, because slope divides by the time between neighbouring
        // keys.
        if (keys[i].time <= keys[i - 1].time) {
            Record("field \"" + IndexPath(path, i) +
                   "\" must come after the key before it, got time " + NumberText(keys[i].time) +
                   " after " + NumberText(keys[i - 1].time));
            return {};
        }
    }
    auto slope = [&keys](size_t a, size_t b) {
        return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        // Long-form keys keep the tangents written in the file. A lone key has no neighbour, and
        // computing a slope for it would read past the end of `keys`.
        if (!shortForms[i] || keys.size() == 1) {
            continue;
        }
        // The end keys have one neighbour and use its slope on both sides. For [0, 0], [1, 2], [3,
        // 2] the slopes are 2 and 0: the first key gets 2 and 2, the middle one 2 in and 0 out,
        // the last 0 and 0.
        float in = i > 0 ? slope(i - 1, i) : slope(i, i + 1);
        float out = i + 1 < keys.size() ? slope(i, i + 1) : in;
        keys[i].inTangent = in;
        keys[i].outTangent = out;
    }
    return Curve(std::move(keys));
}

// Needs no failure tests of its own: once an error is recorded, ReadObjectArray returns an empty
// list and its loop does not run. The result is then built from whatever was read so far, so it
// means something only if Failed is false.
Gradient ContentObject::ReadGradient(std::string_view field) const {
    ContentObject gradient = ReadObject(field);
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    for (const ContentObject& key : gradient.ReadObjectArray("colorKeys")) {
        colorKeys.push_back({key.ReadColor("color"), key.ReadFloat("time", {0.0f, 1.0f})});
    }
    for (const ContentObject& key : gradient.ReadObjectArray("alphaKeys")) {
        alphaKeys.push_back(
            {key.ReadFloat("alpha", {0.0f, 1.0f}), key.ReadFloat("time", {0.0f, 1.0f})});
    }
    return Gradient(std::move(colorKeys), std::move(alphaKeys));
}

// Hands back a usable object even after a fault: it points at the shared null value, and its reads
// return defaults because the error is already recorded. The child's path starts with this
// object's path, which is how nested fields get their full names.
ContentObject ContentObject::ReadObject(std::string_view field) const {
    const Json* value = Field(field);
    if (value != nullptr && !value->is_object()) {
        FailType(PathOf(field), "an object", *value);
        value = nullptr;
    }
    return ContentObject(state_, value != nullptr ? value : &NullJson(), PathOf(field));
}

// All or nothing: a single entry that isn't an object gives an empty list, even if earlier entries
// were fine. The returned objects point into the array's own elements and share this object's
// state, so an error in one entry shows up in the others as well.
std::vector<ContentObject> ContentObject::ReadObjectArray(std::string_view field,
                                                          CountRange count) const {
    const Json* value = ArrayField(field, "an array of objects", count);
    std::vector<ContentObject> result;
    if (value == nullptr) {
        return result;
    }
    const std::string path = PathOf(field);
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& entry = (*value)[i];
        if (!entry.is_object()) {
            FailType(IndexPath(path, i), "an object", entry);
            return {};
        }
        // The entry's path is the array's path with its index, with no dot before it.
        result.push_back(ContentObject(state_, &entry, IndexPath(path, i)));
    }
    return result;
}

}  // namespace engine
