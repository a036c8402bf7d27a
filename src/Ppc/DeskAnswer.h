#pragma once
#include <optional>
#include <string>

// An answer of the payout desk about one request, trusted only when the desk signed it with
// the key packaged with the endpoints (setting "endpoint.deskKey"): a body such as
// {"requestId": "...", "installId": "...", "decision": "refused", "note": "..."} and its
// Ed25519 signature, in base64, over "hexdesk-answer-v1\n" + the body.
struct DeskAnswer {
    static constexpr const char* kKeySetting = "endpoint.deskKey";

    std::string requestId;
    std::string installId;
    std::string decision; // "refused" is the one this game acts on
    std::string note;

    // None unless `signature` checks against the desk's key and the body names a request.
    static std::optional<DeskAnswer> Read(const std::string& body, const std::string& signature);
    static std::string SignedText(const std::string& body) { return "hexdesk-answer-v1\n" + body; }
};
