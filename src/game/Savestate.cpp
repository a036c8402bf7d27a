/*
 * Turns a saved board into JSON text and back: the reached level, the score and a list of tiles.
 * FromJson reads the same keys that ToJson writes, so a key renamed in one must be renamed in the
 * other.
 */
#include "game/Savestate.h"

#include "engine/Format.h"

#include <nlohmann/json.hpp>

namespace {
// Floats as their shortest text, so 0.1f is written 0.1 and reads back as the same float.
double exactly(float v) { return std::stod(engine::Format::Shortest(v)); }
} // namespace

std::string Savestate::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& t : tiles) {
        nlohmann::ordered_json p;
        // A float handed over directly would be widened to double first, and 0.1f would be written
        // as 0.10000000149011612.
        p["x"] = exactly(t.Position.x);
        p["y"] = exactly(t.Position.y);
        p["z"] = exactly(t.Position.z);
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

std::optional<Savestate> Savestate::FromJson(const std::string& text, std::string& error) {
    // Bad syntax, a missing key or a wrong type throws in here, so the caller gets nullopt and the
    // reason in error, not a half-filled state.
    try {
        auto root = nlohmann::json::parse(text);
        Savestate s;
        s.maxReachedLevel = root.at("maxReachedLevel").get<int>();
        s.score = root.at("score").get<int>();
        for (auto& t : root.at("tiles")) {
            auto& p = t.at("Position");
            s.tiles.push_back({t.at("Value").get<int>(), {p.at("x").get<float>(), p.at("y").get<float>(), p.at("z").get<float>()}});
        }
        return s;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}
