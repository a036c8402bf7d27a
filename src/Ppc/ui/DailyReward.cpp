#include "Ppc/ui/DailyReward.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelRegistry.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/DayReward.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <stdexcept>

using engine::Log;
using engine::PlayerPrefs;

namespace {
constexpr int kDays = 7;
}

void DailyReward::OnEnable() {
    isCollect = PpcManager::Instance().checkDailyTodayCollectionDate();
    CheckDaily();
}

void DailyReward::CheckDaily() {
    gameObject()->SetActive(true);
    int overDay = 0;
    try {
        overDay = getOverFirstDay();
    } catch (const std::exception& e) {
        Log::Error(std::string("DailyReward CheckDaily err:") + e.what());
        return;
    }
    Log::Debug("DailyReward overDay:" + std::to_string(overDay));
    if (overDay >= kDays) {
        saveFirstDay();
        reSiginDayInfo();
        overDay = 0;
    }
    hasToday_ = overDay >= 0;
    auto& ppc = PpcManager::Instance();
    for (int d = 0; d < kDays && d < int(days.size()); ++d) {
        DayReward* tile = days[d].get();
        if (!tile) continue;
        tile->initUI();
        if (d == overDay) {
            tile->SetCurrentDay(isCollect);
            currentDay = d;
        } else if (d < overDay) {
            tile->SetPassedDay(this, !checkSignin(d));
        } else {
            tile->SetDayAhead();
        }
        DailyPpc r = ppc.GetDailyPpc(d + 1);
        bool cash = r.style == CoinPpcStyle::PPC;
        if (tile->textCount) {
            if (cash && d == kDays - 1)
                tile->textCount->text = "Big Giff sign in 7 days and get <color=#E6E41D>$" +
                                        engine::Format::Shortest(r.ppc) + " </color> paypal";
            else if (cash)
                tile->textCount->text = std::string("$").append(engine::Format::Shortest(r.ppc));
            else
                tile->textCount->text = std::to_string(r.coin);
            tile->textCount->color = cash ? tile->cashInk : tile->coinInk;
        }
        if (d == currentDay) isCoin = !cash;
    }
}

void DailyReward::Ok() {
    Log::Debug("DailyReward ok");
    // A day already ticked is never paid again, even when the device clock has been moved
    // back into it; with no tile for today (a clock before the cycle) there is nothing to pay.
    if (PpcManager::Instance().checkDailyTodayCollectionDate() || !hasToday_ || checkSignin(currentDay)) {
        close();
        return;
    }
    showPpcCoinsPop(currentDay, false);
}

// The weak pointer does not keep the payout alive: it ends either by being settled or by its
// listener being released, and both allow a new one.
bool DailyReward::paying() const {
    auto live = inFlight_.lock();
    return live && !live->settled;
}

void DailyReward::showPpcCoinsPop(int day, bool isRepair) {
    // One payout at a time: a second press while the first waits for its popup would pay twice.
    if (paying() || checkSignin(day)) return;
    MainControll* main = MainControll::MainControl();
    if (!main) return;
    DailyPpc r = PpcManager::Instance().GetDailyPpc(day + 1);
    auto listener = std::make_shared<CollectListener>();
    listener->mInstance = this;
    listener->day = day;
    listener->isRepair = isRepair;
    inFlight_ = listener; // expires if the controller drops the payout (cash layer off)
    if (r.style == CoinPpcStyle::PPC) main->showPpc(PPCCoinFrom::Daily, r.ppc, listener);
    else main->showCoins(PPCCoinFrom::Daily, r.coin, listener);
}

void DailyReward::close() {
    if (MainControll* main = MainControll::MainControl()) main->closeDailyReword();
}

std::string DailyReward::getFirstDay() const { return PlayerPrefs::GetString(KEY_FIRST_DAY, ""); }

void DailyReward::saveFirstDay() {
    PlayerPrefs::SetString(KEY_FIRST_DAY, UIUtil::getCurDay());
    PlayerPrefs::Save();
}

// The first run has no stored day, so today is saved as the start of the cycle and the offset is
// 0.
int DailyReward::getOverFirstDay() {
    std::string first = getFirstDay();
    if (first.empty()) {
        saveFirstDay();
        return 0;
    }
    return UIUtil::getOffDaysCurTimeToFromTime(first);
}

bool DailyReward::checkSignin(int day) const { return PlayerPrefs::GetInt(KEY_SIGIN_DAY + std::to_string(day), 0) == 1; }

void DailyReward::saveSiginDailyInfo(int day) { saveSiginDailyInfo(day, 1); }

void DailyReward::saveSiginDailyInfo(int day, int status) {
    PlayerPrefs::SetInt(KEY_SIGIN_DAY + std::to_string(day), status);
    PlayerPrefs::Save();
}

void DailyReward::reSiginDayInfo() {
    for (int i = 0; i < kDays; ++i) PlayerPrefs::SetInt(KEY_SIGIN_DAY + std::to_string(i), 0);
    PlayerPrefs::Save();
}

// Sets both marks that Ok checks: the tick of this day in the cycle and the calendar date of the
// last collection.
void DailyReward::saveDailyInfo() {
    saveSiginDailyInfo(currentDay, 1);
    PpcManager::Instance().saveDailyCollectionDate();
}

void DailyReward::CollectListener::collectFinish(int /*multi*/) {
    settled = true;
    DailyReward* daily = mInstance.get();
    if (!daily) return;
    // A make-up ticks its own day but leaves the collection date alone, so today's reward can
    // still be collected.
    if (isRepair) daily->saveSiginDailyInfo(day, 1);
    else {
        daily->currentDay = day; // the day this payout was for, whatever a later layout found
        daily->saveDailyInfo();
    }
    daily->close();
}

// A payout turned down closes the calendar with it, unless the back key turned it down: that goes
// back one screen, to the calendar, where the day still waits.
void DailyReward::CollectListener::close() {
    settled = true;
    if (PanelRegistry::BackKeyClosing()) return;
    if (DailyReward* daily = mInstance.get()) daily->close();
}
