/*
 * Answers reward questions from the configuration in PpcProperties and keeps the matching counters
 * in PlayerPrefs: videos, bonus spins and opened treasure boxes. Lookups pass the configured rule
 * on, some rounding cash to cents or drawing a random amount on the way. Counter setters store and
 * flush at once, while forgetTreasureBoxesBefore leaves the save to its caller. Some of the
 * queries also log an analytics event, so calling them more often changes what is reported. The
 * redemption order, a text of tier indexes joined by '-', decides how the video count is shared
 * among the tiers.
 */
#include "Ppc/PpcManager.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <optional>

using engine::Log;
using engine::PlayerPrefs;

namespace {
const char* const kPpcVideoTimes = "k_pc_vide_tims";
const char* const kSpinTimes = "SpinTimes";
const char* const kJumpAd = "IsJumpAD";

// One entry of the redemption order record; none when it is not a number.
std::optional<int> orderEntry(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to fill the whole text: "3x" stops at the x and "99999999999" does not fit an
    // int, so both give none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "2-0-3" gives "2", "0" and "3". Empty pieces are kept, as in "2-", and orderEntry later turns
// them into none.
std::vector<std::string> splitOrder(const std::string& order) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t dash; (dash = order.find('-', start)) != std::string::npos; start = dash + 1)
        entries.push_back(order.substr(start, dash - start));
    // The last entry has no dash after it, so the loop does not reach it.
    entries.push_back(order.substr(start));
    return entries;
}
} // namespace

engine::Sequence PpcManager::initConfig() { co_await PpcProperties::Instance().loadConfig(); }

bool PpcManager::checkParseConfigFinish() const { return PpcProperties::Instance().isParseConfigFinish; }

void PpcManager::sendParseConfigFinishMsg() { onParseConfigFinish.Invoke(); }

int PpcManager::getCheckBoxCountDownTime() const { return PpcProperties::Instance().chestBoxGapTime; }

int PpcManager::getCheckExchangeBoxCountDownTime() const { return PpcProperties::Instance().chestExchangeBoxGapTime; }

std::vector<PpcCoinModel> PpcManager::LoadFileForPpcCoinModel() const {
    return FileManager::Instance().LoadFileForPpcCoinModel();
}

bool PpcManager::checkWhiteBag() const { return PpcProperties::Instance().whiteBag; }
bool PpcManager::checShowGM() const { return DownManager::Instance().checShowGM(); }
bool PpcManager::checkForceUpdate() const { return DownManager::Instance().checkAPPForceUpdate(); }

bool PpcManager::isJumpAD(bool isFromPpcRewardBtnClick) const {
    if (isFromPpcRewardBtnClick) EventPpRewardPageRewardBtnClick();
    return PlayerPrefs::GetInt(kJumpAd, 0) == 1;
}

void PpcManager::setJumpAD(bool v) {
    PlayerPrefs::SetInt(kJumpAd, v ? 1 : 0);
    flush();
}

LadderRule PpcManager::getPpcLadderRule() const {
    LadderRule rule = PpcProperties::Instance().getLadderRule(getPPC());
    rule.resultPpc = engine::Format::RoundToCents(rule.resultPpc);
    return rule;
}

float PpcManager::getPpcRule() const { return getPpcLadderRule().resultPpc; }

float PpcManager::GetPpcByStarNum(int numStar) const {
    return engine::Format::RoundToCents(PpcProperties::Instance().GetPpcByStarNum(numStar));
}

DailyPpc PpcManager::GetDailyPpc(int whatDay) const { return PpcProperties::Instance().GetDailyPpc(whatDay); }

TreasureBox PpcManager::GetTreasureBox(int curLevel) const {
    return PpcProperties::Instance().GetTreasureBoxDollor(curLevel);
}

BonusSpin PpcManager::GetBonusSpin(int index) const { return PpcProperties::Instance().GetBonusSpin(index); }

float PpcManager::GetGoodReward(int index) const {
    RewardGood good = PpcProperties::Instance().GetGoodReward(index + 1); // the document numbers goods from 1
    return engine::Random::Range(good.min, good.max);
}

// Returns a reference, so a caller's edits go into the list itself; copy it to change it apart.
// The call is also logged as a view of the list.
std::vector<Exchange>& PpcManager::getExchanges() const {
    AdsSDKManager::Instance().LogEvent("eventExchangeList");
    return PpcProperties::Instance().getExchanges();
}

// Strictly more than 200, on the balance rounded to cents: 200.00 is not enough, and a stored
// 200.004 reads as 200.00.
bool PpcManager::ExchangeRuleReached() const { return getPPC() > 200.0f; }

int PpcManager::GetExchangeRule() const {
    AdsSDKManager::Instance().LogEventStatus("eventExchangeRule", engine::Format::Shortest(getPPC()));
    return ExchangeRuleReached() ? 4 : 2;
}

int PpcManager::getCornsForRandomExchangeBox() const { return engine::Random::Range(10, 1000); }

// Picks an index by weight: r is drawn up to total, and the weights are taken off it until it is
// used up. With {20, 30, 50} and r at 35, the first leaves 15 and the second -15, so the answer is
// 1. The total should be the sum of the weights, because what lies beyond that sum falls to index
// 0.
int PpcManager::randRate(const std::vector<int>& rate, int total) {
    int r = engine::Random::Range(0, total + 1);
    for (size_t i = 0; i < rate.size(); ++i) {
        r -= rate[i];
        if (r <= 0) return int(i);
    }
    return 0;
}

void PpcManager::saveVideoTimes() { saveVideoTimes(getVideoTimes() + 1); }

void PpcManager::saveVideoTimes(int times) {
    PlayerPrefs::SetInt(KEY_VIDEO_TIMES, times);
    flush();
}

int PpcManager::getVideoTimes() const { return PlayerPrefs::GetInt(KEY_VIDEO_TIMES, 0); }

int PpcManager::getPpcVideoTimes() const { return PlayerPrefs::GetInt(kPpcVideoTimes, 0); }

void PpcManager::savePpcVideoTimes() {
    PlayerPrefs::SetInt(kPpcVideoTimes, getPpcVideoTimes() + 1);
    flush();
}

float PpcManager::getBefVideoTimesPpc() const {
    int times = getPpcVideoTimes();
    Log::Debug("getBefVideoTimesPpc times:" + std::to_string(times));
    if (times == 0) return videoTimes1;
    if (times == 1) return videoTimes2;
    return 0;
}

// Strictly more: with the default of 2000, the button shows from 2001 coins.
bool PpcManager::checkShowVideoBtn() const { return defaultNoVideoCoins < float(GetTotalGems()); }

// Tells how many of the videos watched count towards this tier. Say tiers 0, 1 and 2 need 10, 20
// and 30 videos, the order is "1-0" and 25 were counted: tier 1 takes 20, tier 0 gets the
// remaining 5, and tier 2 gets 0.
int PpcManager::getProgressVideoTimesTotal(const ExchangeNew& exchange) const {
    const auto& news = PpcProperties::Instance().exchangeNews;
    int total = getVideoTimes();
    std::string order = PlayerPrefs::GetString(KEY_EXCHANGE_ORDER, "");
    Log::Debug("getProgressVideoTimesTotal index:" + std::to_string(exchange.index) +
               ", totTimes:" + std::to_string(total) + ", orderRecord:" + order);
    // Before the first redemption the tiers do not share: each is shown the full count, capped at
    // its own need. With 25 videos, a tier that needs 10 shows 10.
    if (order.empty()) return std::min(total, exchange.videoNum);

    // Every video ever requested is credited to the redeemed tiers in redemption order, each
    // taking up to its own share; entries that name no tier take nothing.
    int sum = 0;
    for (const std::string& text : splitOrder(order)) {
        auto entry = orderEntry(text);
        if (!entry) continue;
        // The tier's first entry settles the answer; later ones are not looked at.
        if (*entry == exchange.index) {
            // The configured row gives the share; the caller's own number stands in when the index
            // lies outside the list.
            int share = *entry >= 0 && size_t(*entry) < news.size() ? news[size_t(*entry)].videoNum : exchange.videoNum;
            int left = total - sum;
            // Nothing is left when the tiers redeemed earlier have used up the count.
            return left <= 0 ? 0 : std::min(left, share);
        }
        if (*entry >= 0 && size_t(*entry) < news.size()) sum += news[size_t(*entry)].videoNum;
    }
    // Others have redeemed but this tier is not in the order, so no videos are credited to it yet.
    return 0;
}

// The mark under a level's key is the level number itself, as saveLevelTreasureBox writes it. A
// missing row reads 0, so a level from 1 up then counts as unused. Each call also logs an event.
bool PpcManager::checkUsedTreasureBoxLevel(int level) const {
    int s = PlayerPrefs::GetInt(KEY_TREASURE_BOX_LEVEL + std::to_string(level), 0);
    AdsSDKManager::Instance().LogEventStatus("eventOpenTreasureBox", std::to_string(s));
    Log::Debug("checkUsedTreasureBoxLevel level:" + std::to_string(level) + ", slevel:" + std::to_string(s));
    return s >= level;
}

void PpcManager::saveLevelTreasureBox(int curLevel) {
    Log::Debug("saveLevelTreasureBox curLevel:" + std::to_string(curLevel));
    PlayerPrefs::SetInt(KEY_TREASURE_BOX_LEVEL + std::to_string(curLevel), curLevel);
    flush();
    AdsSDKManager::Instance().LogEventStatus("eventSaveTreasureBoxLevel", std::to_string(curLevel));
}

// Deletes rows without saving; saveTotelLevel flushes afterwards, together with the new stage. At
// stage 23 the next grade is 30, so the limit is 23 + 7 - 10 = 20: the rows of grade 10 go, and
// those of 20 and 30 stay.
void PpcManager::forgetTreasureBoxesBefore(int stage) {
    // The stage's box is its grade's (the next multiple of 10) or, while that one is unopened,
    // the grade before; a configured row below the stage is never offered.
    const long long lowestRead = (long long)stage + PpcProperties::buNum(stage) - 10; // no overflow at the last stage
    for (const std::string& prefix : {KEY_TREASURE_BOX_LEVEL, PpcProperties::Instance().KEY_TREASURE_BOX})
        for (const std::string& key : PlayerPrefs::KeysWithPrefix(prefix)) {
            const std::string grade = key.substr(prefix.size());
            char* end = nullptr;
            const long n = std::strtol(grade.c_str(), &end, 10);
            // Just keys whose ending is entirely a number are removed. The test for an empty
            // ending is needed because strtol would read it as 0, which lies below the limit at
            // later stages.
            if (!grade.empty() && *end == '\0' && n < lowestRead) PlayerPrefs::DeleteKey(key);
        }
}

// The daily limit comes from the configuration and the count from the store; comparing them is
// left to the caller.
int PpcManager::GetBonusSpinMaxTimes() const { return PpcProperties::Instance().BonusSpinDayTimes; }

int PpcManager::GetBonusSpinDayTimes() const { return PlayerPrefs::GetInt(kSpinTimes, 0); }

void PpcManager::AddBonusSpinDayTimes() {
    int times = GetBonusSpinDayTimes() + 1;
    PlayerPrefs::SetInt(kSpinTimes, times);
    flush();
    AdsSDKManager::Instance().LogEventStatus("eventSaveBonusSpinDayTimes", std::to_string(times));
}

// Spins count alike whichever prize came up, so the index is not used.
void PpcManager::saveBonusSpin(int /*index*/) { AddBonusSpinDayTimes(); }

void PpcManager::ClearBonusSpinDayTimes() {
    // Reads the same as a missing row, so the next spin is counted as the first.
    PlayerPrefs::SetInt(kSpinTimes, 0);
    flush();
    AdsSDKManager::Instance().LogEvent("eventClearBonusSpinDayTimes");
}
