/*
 * Reads and writes the game's balances, stage, guide progress and daily marks as PlayerPrefs rows,
 * looked up on demand and not cached in the instance. A setter stores its row and calls flush,
 * which saves at once unless CommitAtOnce is running; that one holds back the saves and the
 * balance event until its writes are done. Balance changes go through savePPC or AddGems, which
 * file the evidence and a ledger line before the flush and raise the event last. Building the
 * instance also installs the debug gate and announces the cash switch as off.
 */
#include "Ppc/PpcManager.h"

#include "Ppc/BalanceEvidence.h"

#include "Ppc/file/FileManager.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <new>

using engine::Log;
using engine::PlayerPrefs;

namespace {
const char* const kPpc = "bm_PPC";
const char* const kCoins = "totCore";
const char* const kStage = PpcManager::KEY_TOTEL_LEVEL;
const char* const kOpenLevel = "OpenLevel";
const char* const kGuide = "novice_guide";
const char* const kGuideState = "novice_guide_state";
const char* const kInviteCode = "inviteCode";
const char* const kRateUs = "RataUs";
const char* const kUnlockAll = "k_unlockAlLev";
const char* const kLastDaily = "lastDailyDate";
} // namespace

PpcManager& PpcManager::Instance() {
    static PpcManager instance;
    return instance;
}

void PpcManager::Reset() {
    // Rebuilt in place: the instance keeps its address, which the debug gate and callers hold.
    PpcManager& store = Instance();
    store.~PpcManager();
    new (&store) PpcManager();
    // Both are static, so rebuilding the instance leaves them as they were and they are cleared by
    // hand.
    transactionDepth_ = 0;
    balanceChangeHeld_ = false;
}

PpcManager::PpcManager() {
    Log::SetDebugGate([this] { return isDebug; });
    if (isTest) {
        saveOpenLevel(1);
        // saveOpenLevel has just stepped the stage on, so the stage is set back to 1 after it and
        // not before.
        PlayerPrefs::SetInt(kStage, 1);
        flush();
        PlayerPrefs::SetFloat(kPpc, 0);
        flush();
        PlayerPrefs::SetInt(kCoins, 0);
        flush();
        PlayerPrefs::SetInt(kGuide, 0); // flushed by the next write
        Log::Debug("getTotelLevel------------" + std::to_string(getTotelLevel()));
    }
    refreshIsOpen(false); // the cash layer stays off until the plugin reports the switch
}

// A refused save keeps its changes pending for the next one; the player is told. Inside
// CommitAtOnce nothing is saved until its end.
void PpcManager::flush() {
    if (transactionDepth_ > 0) return;
    if (!PlayerPrefs::Save()) tellNotSaved();
}

void PpcManager::tellNotSaved() { PlayerPrefs::OnSaveRefused().Invoke(); }

bool PpcManager::CommitAtOnce(const std::function<void()>& writes) {
    // Taken before the writes run, as the point a refused save rolls back to.
    const engine::PlayerPrefs::Checkpoint before = PlayerPrefs::Mark();
    // While the depth is above zero, flush saves nothing and balanceChanged just notes the change.
    // The destructor lowers it even when `writes` throws, so later saves are not held for good.
    struct Held {
        Held() { ++transactionDepth_; }
        ~Held() { --transactionDepth_; }
    };
    {
        Held held;
        writes();
    }
    bool saved = PlayerPrefs::SaveNow();
    if (!saved && !PlayerPrefs::RollBack(before))
        Log::Error("PpcManager CommitAtOnce: a commit came between; the refused changes stay pending");
    // Several balance changes in one commit end in a single event. It is raised after a refused
    // save too, so the counters read the balance again. The flag is cleared before the listeners
    // run.
    if (std::exchange(balanceChangeHeld_, false)) onBalanceChanged.Invoke();
    return saved;
}

void PpcManager::balanceChanged() {
    if (transactionDepth_ > 0) balanceChangeHeld_ = true;
    else onBalanceChanged.Invoke();
}

float PpcManager::getPPC() const { return engine::Format::RoundToCents(PlayerPrefs::GetFloat(kPpc, 0)); }

void PpcManager::savePPC(float ppc, PPCCoinFrom from) {
    float old = getPPC();
    Log::Debug("savePPC oldPpc:" + engine::Format::Shortest(old) + ", ppc:" + engine::Format::Shortest(ppc));
    // The sum starts from the balance as read, rounded to cents: with 1.004 stored, adding 0.50
    // stores 1.50. The sign of the amount is not checked, so a negative one lowers the balance.
    PlayerPrefs::SetFloat(kPpc, old + ppc);
    BalanceEvidence::RecordCash(ppc, from);
    FileManager::Instance().appendLineData(from, ppc, true); // committed with the balance
    flush();
    balanceChanged();
}

bool PpcManager::CreditPayout(bool cash, float amount, PPCCoinFrom from) {
    if (cash && !cashLayerOn()) {
        Log::Info("PpcManager CreditPayout: the cash layer is off, so $" + engine::Format::Shortest(amount) + " from " +
                  ToString(from) + " is not credited");
        return false;
    }
    if (cash) savePPC(amount, from);
    else AddGems(int(std::trunc(amount)), from);
    return true;
}

int PpcManager::GetTotalGems() const { return PlayerPrefs::GetInt(kCoins, 0); }

void PpcManager::declareBalances() { PlayerPrefs::SetVitalKeys({{kCoins, 0}, {kPpc, 0.0f}}); }

void PpcManager::AddGems(int count, PPCCoinFrom from) {
    // The balance stops at the ends of its kind, and the line records what was added.
    const int old = GetTotalGems();
    // Added in 64 bits, so the sum cannot overflow before it is clamped. With 2147483000 coins,
    // adding 1000 gives 2147484000, which is clamped to 2147483647; the evidence and the ledger
    // then record 647, not 1000.
    const std::int64_t sum = std::int64_t(old) + count;
    const int coins = int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (coins != sum)
        Log::Error("PpcManager AddGems: " + std::to_string(old) + " + " + std::to_string(count) +
                   " coins would pass the largest balance; it stays at " + std::to_string(coins));
    PlayerPrefs::SetInt(kCoins, coins);
    BalanceEvidence::RecordCoins(std::int64_t(coins) - old, from);
    FileManager::Instance().appendLineData(from, float(std::int64_t(coins) - old), false); // committed with the balance
    flush();
    balanceChanged();
}

bool PpcManager::checkNetAvailable() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool PpcManager::isWifi() const {
    return engine::Application::internetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

int PpcManager::getTotelLevel() const { return StageCounter::Current(); }

int PpcManager::nextTotelLevel() const { return StageCounter::Next(); }

// Moves the stage on by one and drops the treasure-box rows it leaves behind, with one flush after
// both so that they are saved together.
void PpcManager::saveTotelLevel() {
    const int next = nextTotelLevel();
    PlayerPrefs::SetInt(kStage, next);
    forgetTreasureBoxesBefore(next);
    flush();
}

// Sets the stage directly, up or down, and leaves the treasure-box rows alone.
void PpcManager::testTotelLevel(int level) {
    PlayerPrefs::SetInt(kStage, level);
    flush();
}

// Stores the level and also advances the stage by one, whatever the level's number is. Calling it
// twice for the same level therefore counts two stages.
void PpcManager::saveOpenLevel(int level) {
    PlayerPrefs::SetInt(kOpenLevel, level);
    flush();
    saveTotelLevel();
}

int PpcManager::getOpenLevel() const {
    int n = PlayerPrefs::GetInt(kOpenLevel, 0);
    // Up to stage 5000, with the default gameLevelCount, the stored level is returned. From stage
    // 5001 a level is drawn at random, anew on each call, so a caller that needs the same level
    // twice has to keep the answer.
    return gameLevelCount < getTotelLevel() ? randLevel(n) : n;
}

// Draws until the level is at least 5 away from num: for num 100, the levels 96 to 104 are
// rejected. The loop ends only if such a level exists, so gameLevelCount has to stay well above
// the width of that band.
int PpcManager::randLevel(int num) const {
    int a = num;
    do {
        a = engine::Random::Range(1, gameLevelCount + 1);
    } while (std::abs(num - a) < 5);
    Log::Debug("PpcManager randLevel:" + std::to_string(a) + ", num:" + std::to_string(num));
    return a;
}

// Counts on from the stored row and not from getOpenLevel, whose answer may be a random level.
int PpcManager::getNextOpenLevel() const { return PlayerPrefs::GetInt(kOpenLevel, 0) + 1; }

int PpcManager::getNoviceGuide() const {
    int guide = PlayerPrefs::GetInt(kGuide, 0);
    // A missing row and a stored 0 both read as step 1, so callers do not see step 0.
    return guide == 0 ? 1 : guide;
}

void PpcManager::saveNoviceGuide(int guide, bool bshow) {
    PlayerPrefs::SetInt(kGuide, guide);
    PlayerPrefs::SetInt(kGuideState, bshow ? 1 : 0);
    flush();
}

bool PpcManager::getNoviceGuideState() const { return PlayerPrefs::GetInt(kGuideState, 0) == 1; }

void PpcManager::saveNoviceGuideState(bool bshow) {
    PlayerPrefs::SetInt(kGuideState, bshow ? 1 : 0);
    flush();
}

bool PpcManager::isUnlockAllLevel() const { return PlayerPrefs::GetInt(kUnlockAll, 0) == 1; }

void PpcManager::setUnlockAllLevel(bool v) {
    PlayerPrefs::SetInt(kUnlockAll, v ? 1 : 0);
    flush();
}

void PpcManager::saveRataUs() {
    PlayerPrefs::SetInt(kRateUs, GetRataUs() + 1);
    flush();
}

int PpcManager::GetRataUs() const { return PlayerPrefs::GetInt(kRateUs, 0); }

// Compares the dates as text, so both sides have to come from ToShortDateString. Any other day,
// earlier or later, counts as not collected, and so does a missing row, which reads as an empty
// text.
bool PpcManager::checkDailyTodayCollectionDate() const {
    std::string today = engine::Clock::Now().ToShortDateString();
    std::string last = getDailyLastDate();
    Log::Debug("PpcManager checkDailyTodayCollectionDate today:" + today + ", lastdate:" + last);
    return today == last;
}

void PpcManager::saveDailyCollectionDate() {
    std::string text = engine::Clock::Now().ToShortDateString();
    Log::Debug("PpcManager saveDailyCollectionDate:" + text);
    PlayerPrefs::SetString(kLastDaily, text);
    flush();
}

std::string PpcManager::getDailyLastDate() const { return PlayerPrefs::GetString(kLastDaily, ""); }

void PpcManager::saveInviteCode(const std::string& inviteCode) {
    PlayerPrefs::SetString(kInviteCode, inviteCode);
    flush();
}

std::string PpcManager::getInviteCode() const { return PlayerPrefs::GetString(kInviteCode, ""); }

std::string PpcManager::getCutTime() const { return engine::Clock::Now().ToString(); }
std::string PpcManager::getCurTime() const { return UIUtil::getCurTime(); }
std::string PpcManager::getCurDay() const { return UIUtil::getCurDay(); }

// Cuts the text at each '~' and keeps empty pieces: "1~2" gives "1" and "2", "5~" gives "5" and an
// empty text. The result has at least one entry, even for an empty input.
std::vector<std::string> PpcManager::splitRulePpc(const std::string& rppc) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t tilde = rppc.find('~', start);
        parts.push_back(rppc.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start));
        if (tilde == std::string::npos) return parts;
        start = tilde + 1;
    }
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kStore, [] {
    // The rebuilt store announces its switch on stderr: not a line of whoever resets.
    engine::Log::SetStderr(false);
    PpcManager::Reset();
    engine::Log::SetStderr(true);
});
} // namespace
