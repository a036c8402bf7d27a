/*
 * Starts the economy and the ad plugin when the screen wakes, then shows payouts and credits them.
 * A request enters through showPpc or showCoins, gets a CoinsAnimFinish as the popup's listener,
 * and reaches the balance through PpcManager::CreditPayout when collected. A request that finds
 * its popup already open waits in pending_, which Update drains. The daily calendar is tried from
 * the config and plugin callbacks, and dailyWaiting_ holds it until the board is free. Late
 * callbacks go through a Ref to the controller and do nothing once it is gone.
 */
#include "Ppc/MainControll.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/InstallIdentity.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/anim/UIGameCollection.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/util/UIUtil.h"
#include "services/GameEvents.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"

using engine::GameObject;
using engine::Ref;
using engine::Log;

namespace {
std::string trueFalse(bool v) { return v ? "True" : "False"; }
constexpr int kPayoutVibration = 60; // milliseconds, as the collected reward lands
} // namespace

// ---- start-up ----

void MainControll::Awake() {
    mainControll = this;
    // Read once, because the player may move on a stage while this screen lives; dailyMustWait
    // judges the board by the stage it started with.
    stageAtStart_ = PpcManager::Instance().getTotelLevel();
    registerOwnPanels();
    // Heard before the load starts: a cached document is parsed at once.
    engine::Ref<MainControll> self(this);
    parseFinished_ = PpcManager::Instance().onParseConfigFinish.Subscribe([self] {
        if (self) self->checkShowDailyReword();
    });
    saveRefused_ = engine::PlayerPrefs::OnSaveRefused().Subscribe([self] {
        if (self) self->showGameTip(PpcManager::kNotSavedTip);
    });
    AdsSDKManager::Instance().initListener();
    StartSequence(PpcManager::Instance().initConfig());
    AdsSDKManager::Instance().InitSDK([self] {
        if (self) self->showInvideCode();
    });
    DownManager::Instance().startCheckOnce(); // only when a server is named for it
    InstallIdentity::EnsureMade();            // once, at the first start
    // Requests a kill or a failed post left behind, once the screen is up: the first post
    // loads the network library, which a start need not wait for.
    RequestOutbox::Host().Resume(RequestOutbox::kStartDelaySeconds);
}

void MainControll::OnEnable() {
    // Step 1 alone is taken up again here.
    if (PpcManager::Instance().getNoviceGuide() == 1 && NoviceGuide)
        if (auto* guide = NoviceGuide->GetComponent<INoviceGuide>()) guide->showGuidePlay();
    UpdateSpringFestivalObjList();
}

void MainControll::OnDestroy() {
    parseFinished_.reset();
    saveRefused_.reset();
    // Another screen's controller may have put itself here already, so only its own pointer is
    // cleared.
    if (mainControll == this) mainControll = nullptr;
}

// ---- reward popups ----

void MainControll::showPpc(PPCCoinFrom from, float ppc, CollectListenerPtr listener) {
    auto& manager = PpcManager::Instance();
    Log::Debug("MainControll showPpc " + trueFalse(manager.mIsOpen));
    if (!manager.cashLayerOn()) return;
    auto* popup = ppcPop ? ppcPop->GetComponent<ICashRewardPopup>() : nullptr;
    if (!popup) return;
    if (ppcPop->activeSelf()) { // one payout on screen at a time: the next waits its turn
        pending_.push_back({true, from, ppc, std::move(listener)});
        return;
    }
    // Zero or less asks for the ladder's current amount. A queued request keeps its zero and is
    // priced when it opens, not when it was made.
    if (ppc <= 0) ppc = manager.getPpcLadderRule().resultPpc;
    popup->setPpcs(ppc, from);
    // The credited value is read back from the popup, so setPpcs has to run first: the player
    // receives the amount on show, even when the ladder chose it.
    popup->setCollectListener(CoinsAnimFinish::Make(this, true, popup->getPpc(), std::move(listener), from));
    ppcPop->SetActive(true);
}

void MainControll::showCoins(PPCCoinFrom from, int coins, CollectListenerPtr listener) {
    // Coins are what the game pays when the cash layer is off or offline, so they open either way.
    Log::Debug("MainControll showCoins " + trueFalse(PpcManager::Instance().mIsOpen));
    auto* popup = coinsPop ? coinsPop->GetComponent<ICoinRewardPopup>() : nullptr;
    if (!popup) return;
    if (coinsPop->activeSelf()) {
        pending_.push_back({false, from, float(coins), std::move(listener)});
        return;
    }
    // The listener and the amount are in place before the popup is activated.
    popup->setCollectListener(CoinsAnimFinish::Make(this, false, float(coins), std::move(listener), from));
    popup->setCoins(coins, from);
    coinsPop->SetActive(true);
}

void MainControll::showCoinsForGamePlaying(GameObject* fromObj, PPCCoinFrom from, int coinValue,
                                           CollectListenerPtr collectAnimFinish) {
    // Coins won during play fly straight to the counter without a popup, so they never enter
    // pending_; the same CoinsAnimFinish credits them when the flight reports its end.
    auto flight = UIGameCollection::Create(toCoinTarget.get(), coinPref.get(), this);
    engine::Ref<MainControll> self(this);
    flight->destroyIcon = [self](GameObject* icon) {
        if (self) self->doDestroy(icon);
    };
    flight->setFromGameObject(fromObj);
    flight->StartCollection(from, coinValue,
                            CoinsAnimFinish::Make(this, false, float(coinValue), std::move(collectAnimFinish), from));
}

void MainControll::Update() {
    if (dailyWaiting_ && !dailyMustWait()) {
        // Cleared before the new check, which tests every condition again and may set it back.
        dailyWaiting_ = false;
        checkShowDailyReword();
    }
    if (pending_.empty()) return;
    // Only the front of the queue is looked at, so payouts keep their order: a cash payout waiting
    // for its popup also holds back coins queued behind it.
    const Ref<GameObject>& popup = pending_.front().cash ? ppcPop : coinsPop;
    if (popup && popup->activeSelf()) return;
    // Taken out of the queue before it is shown, since showing it may queue it again. One payout
    // at most leaves per frame.
    PendingPayout next = std::move(pending_.front());
    pending_.pop_front();
    if (next.cash) showPpc(next.from, next.amount, std::move(next.listener));
    else showCoins(next.from, int(next.amount), std::move(next.listener));
}

void MainControll::doDestroy(GameObject* obj) {
    if (obj) GameObject::Destroy(obj);
}

std::shared_ptr<MainControll::CoinsAnimFinish> MainControll::CoinsAnimFinish::Make(
    MainControll* controller, bool isPpc, float value, CollectListenerPtr listener, PPCCoinFrom from) {
    auto finish = std::make_shared<CoinsAnimFinish>();
    finish->isPpc = isPpc;
    finish->coinPpcValue = value;
    finish->mCollectListener = std::move(listener);
    finish->mFrom = from;
    finish->controller = controller;
    return finish;
}

// The requester hears first, then the balance is credited with the same multiplier: a value of 50
// collected with multi 2 credits 100.
void MainControll::CoinsAnimFinish::collectFinish(int multi) {
    if (mCollectListener) mCollectListener->collectFinish(multi);
    ppcCoinCollect(multi);
}

// Closing without collecting credits nothing; it is only passed on to the requester.
void MainControll::CoinsAnimFinish::close() {
    if (mCollectListener) mCollectListener->close();
}

void MainControll::CoinsAnimFinish::ppcCoinCollect(int multi) {
    Log::Debug("MainControll collectFinish isPpc:" + trueFalse(isPpc) +
               ", coinPpcValue:" + engine::Format::Shortest(coinPpcValue));
    MainControll* c = controller.get();
    // Credit is given only while the controller that opened the payout still exists.
    if (!c) return;
    engine::Haptics::Vibrate(kPayoutVibration);
    PpcManager::Instance().CreditPayout(isPpc, coinPpcValue * float(multi), mFrom);
    if (isPpc) PpcManager::Instance().EventPpRewardPageRewardSuccess();
}

// ---- daily reward ----

void MainControll::checkShowDailyReword() {
    // Called from several places, in no fixed order: whichever call first finds all the conditions
    // met opens the calendar, and isShowDailying turns away the later ones while it is open.
    auto& ppc = PpcManager::Instance();
    if (ppc.getNoviceGuide() <= 1 || !dailyReward || !ppc.cashLayerOn() || isShowDailying || !ppc.checkParseConfigFinish())
        return;
    bool collected = ppc.checkDailyTodayCollectionDate();
    Log::Debug("MainControll checkShowDailyReword chcheckCollect:" + trueFalse(collected));
    if (collected) return;
    // A first lesson hidden under the calendar teaches nothing: it waits for the board.
    if (dailyMustWait()) dailyWaiting_ = true;
    else openDailyReword();
}

// True while this board is scripted (stages up to 4), an element is lifted, the guide's mask is
// visible or an end screen is open. Since stageAtStart_ is fixed, a screen started on stage 4
// holds the calendar back for its whole life.
bool MainControll::dailyMustWait() const {
    if (stageAtStart_ <= kLastScriptedStage) return true; // this screen's board is a lesson
    if (curNoviceGuideGo) return true;
    if (NoviceGuideMask && NoviceGuideMask->activeInHierarchy()) return true;
    for (const PanelEntry& e : panels.Entries())
        if (e.layer == ScreenLayer::EndScreen && panels.IsOpen(e)) return true;
    return false;
}

// Opens at once, without asking about the guide step, today's collection or dailyMustWait.
void MainControll::ShowDailyReword() {
    if (!dailyReward || !PpcManager::Instance().cashLayerOn() || isShowDailying || !PpcManager::Instance().checkParseConfigFinish()) return;
    openDailyReword();
}

void MainControll::openDailyReword() {
    // Raised before the activation, so a check made while the calendar opens already sees it as
    // shown.
    isShowDailying = true;
    dailyReward->SetActive(true);
}

void MainControll::closeDailyReword() {
    isShowDailying = false;
    if (dailyReward) dailyReward->SetActive(false); // the registry counts it down
}

// ---- invite code ----

void MainControll::showInvideCode() {
    auto& ppc = PpcManager::Instance();
    bool open = ppc.cashLayerOn();
    Log::Debug("MainControll showInvideCode IsOpenPpC:" + trueFalse(open));
    std::string code = ppc.getInviteCode();
    // The code is filled in whether or not the cash layer is on.
    if (Text_invideCode) Text_invideCode->text = code;
    if (invideCode) invideCode->text = code;
    if (open) {
        ppc.HasVideo(); // asked once so the plugin starts loading; the answer is not needed here
        checkShowDailyReword();
    }
}

// ---- toast, stage, masks ----

void MainControll::showGameTip(const std::string& tipstr) {
    GameObject* tip = GameTip.get();
    if (!tip) return;
    // The text is set before the toast is activated.
    if (auto* toast = tip->GetComponent<PpcGameTip>()) toast->Show(tipstr);
    tip->SetActive(true);
}

void MainControll::skipLevel() {
    auto& ppc = PpcManager::Instance();
    if (ppc.cashLayerOn() && ppc.HasVideo()) ppc.ShowVideo(&showVideoListener_);
}

void MainControll::GameEnd(int /*index*/) {
    using namespace Tessaro::Hex::Events;
    GameEvents<UIEventType>::Trigger(UIEventType::GameWin);
}

void MainControll::ClocseMask() {
    // All three or none: with one missing, the other two are left as they are.
    if (!Mask1 || !Mask2 || !Mask3) return;
    Mask1->SetActive(false);
    Mask2->SetActive(false);
    Mask3->SetActive(false);
}

// ---- festival decoration ----

void MainControll::UpdateSpringFestivalObjList() {
    // The spring festival window of 2021, both ends excluded.
    const engine::DateTime from = engine::DateTime::FromCivil(2021, 2, 8);
    const engine::DateTime to = engine::DateTime::FromCivil(2021, 2, 27);
    engine::DateTime now = engine::Clock::Now();
    // Both comparisons are strict, so 26 February is the last day inside the window.
    bool festival = now > from && now < to;
    for (auto& object : SpringFestivalObjList)
        if (object) object->SetActive(festival);
}

// ---- test countdown ----

void MainControll::testDownCountTimeMethod() {
    isRunCountTime = true;
    // Each test run starts again from oldTime; reStartTime alone goes on with the mRecordTime
    // already set.
    mRecordTime = oldTime;
    reStartTime();
}

void MainControll::reStartTime() {
    isRunCountTime = true;
    // Two countdowns at once would both write the same text, so the running one is stopped first.
    if (countDownSequence_) StopSequence(countDownSequence_);
    countDownSequence_ = StartSequence(countDown());
}

engine::Sequence MainControll::countDown() {
    while (isRunCountTime) {
        TimeSpan span = UIUtil::getOffHMSCurTimeToFromTime(mRecordTime);
        if (testDownCountTime) testDownCountTime->text = UIUtil::getOffHMSCurTimeToFromTime(span);
        // The text is written before this test, so the final value is still shown. Clearing
        // isRunCountTime from outside ends the loop too, at its next wake within about a second.
        if (UIUtil::checkOverZero(span)) {
            isRunCountTime = false;
            break;
        }
        co_await engine::Seconds(1);
    }
    // Zero means no countdown is running, so reStartTime has nothing to stop.
    countDownSequence_ = 0;
}

namespace {
// The static pointer would otherwise outlive a reset made within the same process.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    MainControll::mainControll = nullptr;
});
} // namespace
