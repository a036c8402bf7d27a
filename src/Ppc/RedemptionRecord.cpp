#include "Ppc/RedemptionRecord.h"

#include "Ppc/BalanceEvidence.h"
#include "Ppc/InstallIdentity.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

#ifndef HEXMERGE_APP_VERSION
#define HEXMERGE_APP_VERSION "0"
#endif

std::optional<std::string> RedemptionRecord::Body(const std::string& email) const {
    auto& ppc = PpcManager::Instance();
    const char* subject = cash ? "PpcExchangeRecord" : "CoinsExchangeRecord";
    nlohmann::ordered_json record = FeedbackService::Record(ppc.feedbackSender(), subject, email, subject);
    record["requestId"] = requestId;
    record["kind"] = cash ? "cash" : "giftCard";
    if (cash) {
        record["tier"] = tier;
        record["amount"] = double(dollars);
    } else {
        record["channel"] = channel;
        record["coins"] = coins;
    }
    record["requestedAt"] = WithUtcOffset(requestedAt);
    record["appVersion"] = HEXMERGE_APP_VERSION;
    record["configSha256"] = PpcProperties::Instance().documentSha256;
    record["debugPanelOpened"] = engine::PlayerPrefs::GetInt(kDebugPanelOpenedKey, 0) != 0;
    record["publicKey"] = InstallIdentity::PublicKeyBase64();
    record["evidence"] = BalanceEvidence::Json();
    try {
        return record.dump(); // strict: what is stored is what was typed, byte for byte
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("RedemptionRecord: a text is not valid UTF-8; the request is not stored (" +
                           std::string(e.what()) + ")");
        return std::nullopt;
    }
}

std::string RedemptionRecord::WithUtcOffset(const std::string& localStamp) {
    auto local = engine::DateTime::Parse(localStamp);
    if (!local) return localStamp;
    // The offset mktime finds for that local time: daylight saving is the machine's to know.
    std::tm tm{};
    tm.tm_year = local->Year() - 1900;
    tm.tm_mon = local->Month() - 1;
    tm.tm_mday = local->Day();
    tm.tm_hour = local->Hour();
    tm.tm_min = local->Minute();
    tm.tm_sec = local->Second();
    tm.tm_isdst = -1;
    long offset = 0;
    if (std::mktime(&tm) != -1) offset = tm.tm_gmtoff / 60;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return local->Format("yyyy-MM-ddTHH:mm:ss") + zone;
}
