/*
 * Hands mail and store links to engine::Application::OpenURL and starts the download check. The
 * mail link joins the address from the settings with two fixed texts, escaped by MyEscapeURL so
 * that their spaces and brackets stay inside the query.
 */
#include "Ppc/PpcManager.h"
#include "Ppc/download/DownManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <cctype>

namespace {
const char* const kMailSubject = "[USERFEED]Android Test Feedback";
const char* const kMailBody = "We will get your suggestion!";
} // namespace

std::string PpcManager::SupportEmail() { return engine::Settings::Get(kSupportEmailSetting, kSupportEmailDefault); }

// Works byte by byte: '[' is 0x5B, so its halves 5 and 11 pick "%5B". The unsigned char keeps
// std::isalnum within its allowed range and c >> 4 within the table. The second pass turns '+'
// into "%20"; it can only meet pluses made from spaces, since a literal one is already "%2B".
std::string PpcManager::MyEscapeURL(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') escaped += char(c);
        else if (c == ' ') escaped += '+';
        else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    std::string out;
    for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void PpcManager::SendEmail(const std::string&, const std::string&, const std::string&) {
    engine::Application::OpenURL("mailto:" + SupportEmail() + "?subject=" + MyEscapeURL(kMailSubject) +
                                 "&body=" + MyEscapeURL(kMailBody));
}

void PpcManager::sendEmail() {
    engine::Log::Info("PpcManager sendEmail ACTION_SENDTO mailto:" + SupportEmail() + " EXTRA_SUBJECT=" + kMailSubject +
                      " EXTRA_TEXT=" + kMailBody + " (a phone's mail app; nothing to start here)");
}

void PpcManager::openAPPinMarket(const std::string& appid) {
    engine::Application::OpenURL("market://details?id=" + appid);
}

engine::Sequence PpcManager::doDownFile() { co_await DownManager::Instance().CheckDowAppConfig(); }
