#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

// The feedback service: where it is, and the record each of its posts carries. The posting
// itself is FeedbackPost's.
class FeedbackService {
public:
    static constexpr const char* kEndpointSetting = "endpoint.feedback"; // scheme and host
    static constexpr const char* kMobileSetting = "feedback.mobile";
    static constexpr const char* kMobileDefault = "0000000000";

    // Who writes: the player's invite code and the game's application id.
    struct Sender {
        std::string inviteCode, appId;
    };

    static std::string Url();
    // The record, members in their fixed order; texts as given, valid UTF-8 or not.
    static nlohmann::ordered_json Record(const Sender& from, const std::string& subject, const std::string& email,
                                         const std::string& content);
    // Posts one record; nothing is sent when any of the three texts is empty.
    static void Send(const Sender& from, const std::string& subject, const std::string& email,
                     const std::string& content);
};
