/*
 * Posts a player's feedback through FeedbackService, sent under this install's invite code and the
 * app id.
 */
#include "Ppc/FeedbackService.h"
#include "Ppc/PpcManager.h"

void PpcManager::SendDataToService(const std::string& subject, const std::string& email, const std::string& content) {
    FeedbackService::Send(feedbackSender(), subject, email, content);
}

FeedbackService::Sender PpcManager::feedbackSender() const { return {getInviteCode(), APPID}; }
