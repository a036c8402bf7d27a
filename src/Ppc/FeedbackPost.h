#pragma once
#include "engine/Component.h"
#include "engine/Sequence.h"

#include <string>

// Carries the feedback records to the feedback service: one JSON POST each, fire-and-forget.
// It lives on a hidden object kept across scene loads, so a record sent as a screen closes
// still goes out.
class FeedbackPost : public engine::Component {
public:
    // The live host, created on first use.
    static FeedbackPost& Host();

    void StartCoroutineWWWPost(std::string JSONData, std::string Url);
    // Posts JSONData to Url and logs what came of it; the answer is not used and nothing retries.
    engine::Sequence WWWPost(std::string JSONData, std::string Url);

    // The record as it may be written to the log: the e-mail address masked.
    static std::string LoggedText(const std::string& JSONData);
    // Why Url may not carry a record, empty when it may: the record names the player, so it goes
    // over HTTPS, or plain HTTP only to this machine.
    static std::string RefusalOf(const std::string& Url);
};
