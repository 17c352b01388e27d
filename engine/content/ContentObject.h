// A JSON object inside a content file, read field by field into typed values. A missing field,
// a wrong type or a value out of range records one error line on the file ("<file>:
// cycleLength must be between 1 and 1000, got 0") and the read returns a default; after the first
// error every read returns defaults without adding lines. Nested fields are named by their path
// ("basicEnemyStats.health", "bossList[2].speed").
//
// Numbers are read against a Range: every count, size and rate a designer sets has both bounds,
// so an absurd value (a pool of a billion coins, a walk a billion times too fast) stops the load
// with one line instead of exhausting memory or time later; values with no natural top (waits,
// offsets) take AtLeast. A field given a default by its settings asset is optional: the reads
// with a `fallback` return it when the field is left out, and check it like any other when not.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector.h"

namespace engine {

// The closed interval [minimum, maximum] a number read from content must lie in.
template <typename Number>
struct Range {
    Number minimum;
    Number maximum;

    constexpr bool Contains(Number value) const { return value >= minimum && value <= maximum; }
    // Open at the top: the error line then says "at least".
    constexpr bool Unbounded() const { return maximum == std::numeric_limits<Number>::max(); }
};

template <typename Number>
constexpr Range<Number> AtLeast(Number minimum) {
    return {minimum, std::numeric_limits<Number>::max()};
}

// How many entries an array may hold when every entry becomes something built at start.
using CountRange = Range<int>;

// The parsed document of one file and its first error, shared by every object read from it.
struct ContentState;

class ContentObject {
public:
    bool Has(std::string_view field) const;

    // Without a range: identifiers such as layers and sorting orders, and numbers only checked
    // together with others.
    int ReadInt(std::string_view field) const;
    float ReadFloat(std::string_view field) const;
    double ReadDouble(std::string_view field) const;
    // Out of range records "<field> must be between <min> and <max>, got <value>" (or "must be
    // at least <min>") and returns the minimum.
    int ReadInt(std::string_view field, Range<int> range) const;
    float ReadFloat(std::string_view field, Range<float> range) const;
    double ReadDouble(std::string_view field, Range<double> range) const;
    // The same for a field that may be left out, which then reads as `fallback`.
    int ReadInt(std::string_view field, Range<int> range, int fallback) const;
    float ReadFloat(std::string_view field, Range<float> range, float fallback) const;
    double ReadDouble(std::string_view field, Range<double> range, double fallback) const;
    bool ReadBool(std::string_view field) const;
    std::string ReadText(std::string_view field) const;
    // Arrays, with the number of entries checked against `count` ("<field> must have between 1
    // and 200 entries, got 12000").
    std::vector<float> ReadFloatArray(std::string_view field, CountRange count = kAnyCount) const;
    std::vector<std::string> ReadTextArray(std::string_view field,
                                           CountRange count = kAnyCount) const;

    // [x, y] or {"x": .., "y": ..}.
    Vector2 ReadVector2(std::string_view field) const;
    // The same with both axes in `range` ("coinCount.y must be between 0 and 200, got 1e+09").
    Vector2 ReadVector2(std::string_view field, Range<float> range) const;
    // [x, y, z] or {"x": .., "y": .., "z": ..}.
    Vector3 ReadVector3(std::string_view field) const;
    // "#RRGGBB", "#RRGGBBAA" or {"r", "g", "b", "a"} with channels in 0..1 ("a" may be left out
    // for an opaque colour).
    Color ReadColor(std::string_view field) const;
    // A non-empty array of keys, each either {"time", "value", "inTangent", "outTangent"} or the
    // short form [time, value], whose tangents make straight lines to the neighbouring keys.
    Curve ReadCurve(std::string_view field) const;
    // {"colorKeys": [{"time", "color"}], "alphaKeys": [{"time", "alpha"}]}.
    Gradient ReadGradient(std::string_view field) const;

    ContentObject ReadObject(std::string_view field) const;
    // An array whose entries are objects.
    std::vector<ContentObject> ReadObjectArray(std::string_view field,
                                               CountRange count = kAnyCount) const;

    // Records "<file>: <path of field> <problem>" unless an error is already recorded; for checks
    // that need more than one field.
    void Fail(std::string_view field, std::string_view problem) const;
    bool Failed() const;

    static constexpr CountRange kAnyCount = AtLeast(0);

private:
    friend class ContentReader;
    ContentObject(std::shared_ptr<ContentState> state, const nlohmann::json* node,
                  std::string path);

    // The field's value, or null after recording "missing field".
    const nlohmann::json* Field(std::string_view field) const;
    std::string PathOf(std::string_view field) const;
    void FailType(std::string_view path, std::string_view expected,
                  const nlohmann::json& got) const;
    void Record(std::string line) const;
    double NumberAt(const nlohmann::json& value, std::string_view path) const;
    template <typename Number>
    Number InRange(std::string_view field, Number value, Range<Number> range) const;
    // The array at `field` if it is one with an allowed number of entries, else null after
    // recording the fault.
    const nlohmann::json* ArrayField(std::string_view field, std::string_view expected,
                                     CountRange count) const;
    Vector3 VectorAt(const nlohmann::json& value, std::string_view path, int size) const;
    Keyframe KeyAt(const nlohmann::json& value, std::string_view path, bool& shortForm) const;

    std::shared_ptr<ContentState> state_;
    const nlohmann::json* node_;
    std::string path_;
};

}  // namespace engine
