#include "Ppc/FeedbackPost.h"
#include "Ppc/InstallIdentity.h"
#include "Ppc/PpcManager.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

void PpcManager::SendDataToService(const std::string& subject, const std::string& email, const std::string& content) {
    if (subject.empty() || email.empty() || content.empty()) return;
    // Typed text may not be valid UTF-8; such bytes are replaced rather than failing the post.
    std::string json = FeedbackRecord(subject, email, content)
                           .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    FeedbackPost::Host().StartCoroutineWWWPost(json, FeedbackUrl());
    engine::Log::Debug("SendDataToService  json:" + FeedbackPost::LoggedText(json));
}

std::string PpcManager::FeedbackUrl() { return engine::Http::EndpointUrl(kFeedbackEndpointSetting, "/api/feedback"); }

nlohmann::ordered_json PpcManager::FeedbackRecord(const std::string& subject, const std::string& email,
                                                  const std::string& content) const {
    const std::string inviteCode = getInviteCode();
    nlohmann::ordered_json record;
    record["userId"] = inviteCode;
    record["userName"] = inviteCode;
    record["sex"] = 0;
    record["mobile"] = engine::Settings::Get(kFeedbackMobileSetting, kFeedbackMobileDefault);
    record["email"] = email;
    record["content"] = content;
    record["type"] = 0;
    record["area"] = "美国";
    record["subject"] = subject;
    record["appId"] = APPID;
    record["installId"] = InstallIdentity::Id(); // which install wrote it, as its signature says
    return record;
}
