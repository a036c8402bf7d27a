/*
 * Turns a signed reply into a DeskAnswer, or into nothing when the key, signature or body fails a
 * check.
 */
#include "Ppc/DeskAnswer.h"

#include "engine/Settings.h"
#include "engine/Signing.h"

#include <nlohmann/json.hpp>

std::optional<DeskAnswer> DeskAnswer::Read(const std::string& body, const std::string& signature) {
    if (signature.empty()) return std::nullopt;
    auto key = engine::Signing::FromBase64(engine::Settings::Get(kKeySetting, ""));
    auto sig = engine::Signing::FromBase64(signature);
    // The signature covers the exact bytes of the body, so it is checked before parsing;
    // reformatted JSON would no longer verify.
    if (!key || !sig || !engine::Signing::Verify(*key, SignedText(body), *sig)) return std::nullopt;
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    // A missing or non-string field reads as empty, which is refused only for requestId.
    auto text = [&](const char* name) {
        auto it = json.find(name);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    DeskAnswer answer{text("requestId"), text("installId"), text("decision"), text("note")};
    if (answer.requestId.empty()) return std::nullopt;
    return answer;
}
