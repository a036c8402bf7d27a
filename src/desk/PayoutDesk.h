#pragma once
#include "desk/DeskStore.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>

// What the desk does with what the game sends: each request kept once, sorted into received or
// held (with the reasons), and answered; the status read answered only to the install that made
// the request. Nothing here approves: only an operator's command does.
class PayoutDesk {
public:
    static constexpr size_t kMaxBody = 64 * 1024; // a record is a few kilobytes

    // The signature headers of a post or a status read, as they arrived ("" when absent).
    struct Signed {
        std::string installId, timestamp, signature;
    };
    struct Answer {
        int status = 200;
        std::string body;
        std::string signature; // X-Hexdesk-Signature of the body; "" when unsigned
    };

    PayoutDesk(DeskStore& store, std::string secretKey, std::string rewardSha256)
        : store_(store), secretKey_(std::move(secretKey)), rewardSha256_(std::move(rewardSha256)) {}

    // POST /api/feedback from `address`.
    Answer Post(const std::string& path, const std::string& body, const Signed& headers, const std::string& address);
    // GET /api/requests/<id>.
    Answer Status(const std::string& path, const std::string& requestId, const Signed& headers);

    // The desk's answer about a request, as the game reads it (DeskAnswer): signed; 202 while held.
    Answer AnswerFor(const DeskRequest& request) const;
    // One line of `list`: id, kind, amount or channel, state and reason.
    static nlohmann::ordered_json Summary(const DeskRequest& request);

    // The reward document served from now on (the operator saved another).
    void ServeReward(const std::string& rewardSha256) {
        std::lock_guard lock(rewardMutex_);
        rewardSha256_ = rewardSha256;
    }

    static std::string Now(); // UTC, "2024-03-01T10:00:00Z"
    static bool LoopbackAddress(const std::string& address);

private:
    std::string sign(const std::string& body) const;
    // `newKey` is set to the record's key when it is the install's first signed redemption.
    std::vector<std::string> reasonsToHold(const nlohmann::json& record, const std::string& body, const Signed& headers,
                                           const std::string& path, const std::string& address, std::string& newKey);

    DeskStore& store_;
    std::string secretKey_;
    std::mutex rewardMutex_;
    std::string rewardSha256_;
};
