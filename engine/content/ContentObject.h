// A JSON object inside a content file, read field by field into typed values. A missing field,
// a wrong type or a value out of range records one error line on the file ("<file>:
// cycleLength must be at least 1, got 0") and the read returns a default; after the first error
// every read returns defaults without adding lines. Nested fields are named by their path
// ("basicEnemyStats.health", "bossList[2].speed").
#pragma once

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

// The parsed document of one file and its first error, shared by every object read from it.
struct ContentState;

class ContentObject {
public:
    bool Has(std::string_view field) const;

    int ReadInt(std::string_view field) const;
    int ReadIntAtLeast(std::string_view field, int minimum) const;
    float ReadFloat(std::string_view field) const;
    float ReadFloatAtLeast(std::string_view field, float minimum) const;
    float ReadFloatInRange(std::string_view field, float minimum, float maximum) const;
    double ReadDouble(std::string_view field) const;
    double ReadDoubleAtLeast(std::string_view field, double minimum) const;
    bool ReadBool(std::string_view field) const;
    std::string ReadText(std::string_view field) const;
    std::vector<float> ReadFloatArray(std::string_view field) const;
    std::vector<std::string> ReadTextArray(std::string_view field) const;

    // [x, y] or {"x": .., "y": ..}.
    Vector2 ReadVector2(std::string_view field) const;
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
    std::vector<ContentObject> ReadObjectArray(std::string_view field) const;

    // Records "<file>: <path of field> <problem>" unless an error is already recorded; for checks
    // that need more than one field.
    void Fail(std::string_view field, std::string_view problem) const;
    bool Failed() const;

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
    Vector3 VectorAt(const nlohmann::json& value, std::string_view path, int size) const;
    Keyframe KeyAt(const nlohmann::json& value, std::string_view path, bool& shortForm) const;

    std::shared_ptr<ContentState> state_;
    const nlohmann::json* node_;
    std::string path_;
};

}  // namespace engine
