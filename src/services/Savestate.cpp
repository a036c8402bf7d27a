/*
 * Writes a saved board as JSON text and reads it back with checked numbers. FromJson parses the
 * text, passes each number through readInt or readFloat, and returns a state only when all of it
 * could be read. Both helpers report a bad value by throwing, which the catch in FromJson turns
 * into nullopt and a message.
 */
#include "services/Savestate.h"

#include "engine/Format.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {
// Floats as their shortest text, so 0.1f is written 0.1 and reads back as the same float.
double exactly(float v) { return std::stod(engine::Format::Shortest(v)); }
} // namespace

std::string Savestate::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& t : tiles) {
        nlohmann::ordered_json p;
        p["x"] = exactly(t.Position.x);
        p["y"] = exactly(t.Position.y);
        p["z"] = exactly(t.Position.z);
        // ordered_json keeps the order of insertion, so Value is written before Position; a plain
        // json object would sort the two by name.
        nlohmann::ordered_json tile;
        tile["Value"] = t.Value;
        tile["Position"] = p;
        list.push_back(tile);
    }
    nlohmann::ordered_json root;
    root["maxReachedLevel"] = maxReachedLevel;
    root["score"] = score;
    root["tiles"] = list;
    return root.dump();
}

namespace {
// A stored board is read back with checked numbers: a value outside the type is no board.
int readInt(const nlohmann::json& v, const char* name) {
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        // The parser keeps non-negative whole numbers as unsigned, and one too big for int64_t
        // would turn negative in n: 18446744073709551615 becomes -1. The unsigned test against
        // 2147483647 is what turns it away.
        if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(INT32_MAX) : (n >= INT32_MIN && n <= INT32_MAX))
            return int(n);
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // A number written with a point or exponent is taken when it is whole: 12.0 reads as 12
        // and 1e3 as 1000, while 12.5 goes on to the throw.
        if (d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) return int(d);
    }
    throw std::runtime_error(std::string(name) + " is not a whole number in range");
}

float readFloat(const nlohmann::json& v, const char* name) {
    if (!v.is_number()) throw std::runtime_error(std::string(name) + " is not a number");
    double d = v.get<double>();
    // Tested while still a double, because converting a value beyond the float range is undefined
    // behaviour. 1e39 is refused here, the largest float being about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw std::runtime_error(std::string(name) + " is out of range");
    return float(d);
}
} // namespace

std::optional<Savestate> Savestate::FromJson(const std::string& text, std::string& error) {
    try {
        // Syntax errors and missing keys throw as well, so they end in the same catch as the range
        // errors.
        auto root = nlohmann::json::parse(text);
        Savestate s;
        s.maxReachedLevel = readInt(root.at("maxReachedLevel"), "maxReachedLevel");
        s.score = readInt(root.at("score"), "score");
        for (auto& t : root.at("tiles")) {
            auto& p = t.at("Position");
            s.tiles.push_back({readInt(t.at("Value"), "Value"),
                               {readFloat(p.at("x"), "x"), readFloat(p.at("y"), "y"), readFloat(p.at("z"), "z")}});
        }
        return s;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}
