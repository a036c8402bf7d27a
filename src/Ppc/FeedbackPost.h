#pragma once
#include "engine/Component.h"
#include "engine/Http.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>

// Carries the feedback records to the feedback service: one JSON POST each, fire-and-forget.
// It lives on a hidden object kept across scene loads, so a record sent as a screen closes
// still goes out.
class FeedbackPost : public engine::Component {
public:
    // The live host, created on first use.
    static FeedbackPost& Host();

    // The service's answer is read up to this many bytes (the rest is not fetched); it is
    // logged cut shorter still.
    static constexpr const char* kMaxReplySetting = "feedback.maxReplyBytes";
    static constexpr int kMaxReplyDefault = 4096;

    // How a post ended: the status of the reply (0 when none came) and, unless it was a 2xx,
    // what went wrong; the answer (up to the cap) and the headers a caller may act on.
    struct Outcome {
        long status = 0;
        std::string error;
        std::string body;
        std::string location;      // of a redirect
        std::string deskSignature; // the desk's signature of the body, when it signed it
        bool delivered() const { return error.empty(); }
    };
    static constexpr const char* kDeskSignatureHeader = "X-Hexdesk-Signature";

    void StartCoroutineWWWPost(std::string JSONData, std::string Url);
    // Posts JSONData to Url, signed by the install, and logs what came of it; the answer is not
    // used and nothing retries.
    engine::Sequence WWWPost(std::string JSONData, std::string Url);
    // The same post with headers of its own, telling `outcome` how it ended. Nothing leaves
    // while the network is off.
    static engine::Sequence Post(std::string JSONData, std::string Url, engine::HttpHeaders extra,
                                 std::shared_ptr<Outcome> outcome);

    // The record as it may be written to the log: the e-mail address masked.
    static std::string LoggedText(const std::string& JSONData);
    // Why Url may not carry a record, empty when it may: the record names the player, so it goes
    // over HTTPS, or plain HTTP only to this machine.
    static std::string RefusalOf(const std::string& Url);
};
