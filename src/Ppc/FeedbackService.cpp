/*
 * Builds a feedback record from the sender and the typed text, then hands it to FeedbackPost for
 * posting. Send returns without waiting for the reply, so its caller does not learn whether the
 * record arrived.
 */
#include "Ppc/FeedbackService.h"

#include "Ppc/FeedbackPost.h"
#include "Ppc/InstallIdentity.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

std::string FeedbackService::Url() { return engine::Http::EndpointUrl(kEndpointSetting, "/api/feedback"); }

nlohmann::ordered_json FeedbackService::Record(const Sender& from, const std::string& subject,
                                               const std::string& email, const std::string& content) {
    nlohmann::ordered_json record;
    // The invite code fills both userId and userName, so the two stay equal in each record.
    record["userId"] = from.inviteCode;
    record["userName"] = from.inviteCode;
    record["sex"] = 0;
    record["mobile"] = engine::Settings::Get(kMobileSetting, kMobileDefault);
    record["email"] = email;
    record["content"] = content;
    record["type"] = 0;
    record["area"] = "美国";
    record["subject"] = subject;
    record["appId"] = from.appId;
    record["installId"] = InstallIdentity::Id(); // which install wrote it, as its signature says
    return record;
}

void FeedbackService::Send(const Sender& from, const std::string& subject, const std::string& email,
                           const std::string& content) {
    // One empty field drops the whole record: nothing is posted or logged, and the caller is not
    // told.
    if (subject.empty() || email.empty() || content.empty()) return;
    // Typed text may not be valid UTF-8; such bytes are replaced rather than failing the post.
    std::string json =
        Record(from, subject, email, content).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Passed as a copy, not moved, because the log line below still reads json.
    FeedbackPost::Host().StartCoroutineWWWPost(json, Url());
    engine::Log::Debug("SendDataToService  json:" + FeedbackPost::LoggedText(json));
}
