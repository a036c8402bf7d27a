// The redemption records: request times, statuses and their order, and the text list of requests.
#include "Ppc/PpcManager.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/ExchangeType.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {
const char* const kStatusPrefix = "k_exe_nw_recrd_tims_";
const char* const kEmail = "k_uemail";

// One key per tier: index 3 gives "k_exc_nw_recrd3". The index ties a tier to its saved data, so
// it must stay the same between releases.
std::string recordKey(const ExchangeNew& tier) { return PpcManager::KEY_EXCHANGE_NEW_RECORD + std::to_string(tier.index); }
std::string statusKey(const ExchangeNew& tier) { return kStatusPrefix + std::to_string(tier.index); }

// Keeps empty pieces, so n separators give n + 1 parts and the result is never empty;
// exchangeRecordModel relies on that when it takes the first part.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i; (i = text.find(at, start)) != std::string::npos; start = i + 1) parts.push_back(text.substr(start, i - start));
    parts.push_back(text.substr(start));
    return parts;
}
} // namespace

std::vector<ExchangeNew>& PpcManager::getExchangeNews() const { return PpcProperties::Instance().exchangeNews; }

std::string PpcManager::getExchangeNewsTime(const ExchangeNew& tier) const {
    return PlayerPrefs::GetString(recordKey(tier), "");
}

// The time is stored before the status moves, and each step saves on its own unless the caller
// holds a StoreTransaction.
void PpcManager::saveExchangeNewsTime(const ExchangeNew& tier) {
    PlayerPrefs::SetString(recordKey(tier), UIUtil::getCurTime());
    flush();
    saveExchangeNewStatus(tier);
}

int PpcManager::getExchangeNewStatus(const ExchangeNew& tier) const { return PlayerPrefs::GetInt(statusKey(tier), 0); }

void PpcManager::saveExchangeNewStatus(const ExchangeNew& tier, int status) {
    PlayerPrefs::SetInt(statusKey(tier), status);
    flush();
}

void PpcManager::saveExchangeNewStatus(const ExchangeNew& tier) {
    // The index is appended at every step, not just the first. For tier 2 at status 0 and the
    // order "1", the order becomes "1-2" and the status 1.
    saveExchangeNewOrderIndex(tier.index);
    saveExchangeNewStatus(tier, getExchangeNewStatus(tier) + 1);
}

std::string PpcManager::getExchangeNewOrderIndex() const { return PlayerPrefs::GetString(KEY_EXCHANGE_ORDER, ""); }

void PpcManager::saveExchangeNewOrderIndex(int index) {
    std::string order = getExchangeNewOrderIndex();
    PlayerPrefs::SetString(KEY_EXCHANGE_ORDER, order.empty() ? std::to_string(index) : order + "-" + std::to_string(index));
    flush();
}

void PpcManager::clearExchangeNew(int index) {
    ExchangeNew tier;
    tier.index = index;
    PlayerPrefs::DeleteKey(recordKey(tier));
    PlayerPrefs::DeleteKey(statusKey(tier));
    std::string kept;
    for (const std::string& entry : split(getExchangeNewOrderIndex(), '-'))
        if (!entry.empty() && entry != std::to_string(index)) kept += (kept.empty() ? "" : "-") + entry;
    PlayerPrefs::SetString(KEY_EXCHANGE_ORDER, kept);
    flush();
}

void PpcManager::setExchangeNewRecordTime(ExchangeNew& tier, const std::string& recordTime) { tier.recordTime = recordTime; }

// Gives the length in days of the two waiting statuses, 3 for status 1 and 5 for status 2 with the
// starting tunables; other statuses add nothing.
int PpcManager::getAddDayByStatus(int status) const {
    if (status == 2) return ExchangNewStatusPendingDay;
    if (status == 1) return ExchangNewStatusProcessingDay;
    return 0;
}

void PpcManager::saveExchangeRecord(const std::string& type, const std::string& ppc) {
    saveExchaneRecords(UIUtil::getCurTime() + "|" + type + " " + ppc);
}

void PpcManager::saveExchaneRecords(const std::string& record) {
    std::string list = getExchaneRecords();
    // '-' separates the records when the list is read back, so a record must not contain one
    // itself.
    PlayerPrefs::SetString(KEY_EXCHANGE_RECORD, list.empty() ? record : list + "-" + record);
    flush();
}

std::string PpcManager::getExchaneRecords() const { return PlayerPrefs::GetString(KEY_EXCHANGE_RECORD, ""); }

int PpcManager::countExchaneRecords() const {
    std::string list = getExchaneRecords();
    // The empty list needs its own case, because split returns one part even for empty text.
    return list.empty() ? 0 : int(split(list, '-').size());
}

std::vector<PpcCoinExchangeModel> PpcManager::getExchangeRecordModels() const {
    std::vector<PpcCoinExchangeModel> models;
    std::string list = getExchaneRecords();
    if (list.empty()) return models;
    for (const std::string& record : split(list, '-')) models.push_back(exchangeRecordModel(record));
    return models;
}

PpcCoinExchangeModel PpcManager::exchangeRecordModel(const std::string& record) const {
    // The trailing space makes the prefix test below match the whole type name, not a longer name
    // that begins the same way.
    const std::string cash = ToString(ExchangeType::PayPal) + " ";
    auto parts = split(record, '|');
    std::string time = parts[0];
    std::string shown = time;
    // Only the displayed copy gets dashes; `time` keeps its stored form for the status
    // calculation.
    for (char& c : shown)
        if (c == '/') c = '-';
    // A record without '|' has no type, so it is listed with an empty description and takes the
    // gift-card branch.
    std::string what = parts.size() > 1 ? parts[1] : "";
    // A cash request shows the status its tier shows in the catalogue: one request, one status.
    std::string status;
    if (what.rfind(cash, 0) == 0) {
        auto e = ExchangeTimeline::Evaluate(time);
        status = e ? ExchangeTimeline::Name(e->status) : ExchangeTimeline::kUnreadable;
    } else {
        status = calculateStatusForExchange(time);
    }
    return {shown, what, status};
}

std::string PpcManager::calculateStatusForExchange(const std::string& exchangeTime) const {
    // Checked first, so that the day count is taken only from a time that can be read.
    if (!UIUtil::ReadStoredTime(exchangeTime, "request time")) return ExchangeTimeline::kUnreadable;
    int days = UIUtil::getOffDaysCurTimeToFromTime(exchangeTime);
    Log::Debug("PpcManager calculateStatusForExchange time:" + exchangeTime + ", days:" + std::to_string(days));
    // Day 0 is Processing and day 1 Pending; every other count, a negative one included, ends as
    // Succeed.
    if (days == 0) return "Processing";
    if (days == 1) return "Pending";
    return "Succeed";
}

bool PpcManager::checkExchangeRecord() const { return !getExchaneRecords().empty(); }

void PpcManager::saveUseEmail(const std::string& email) {
    PlayerPrefs::SetString(kEmail, email);
    flush();
}
