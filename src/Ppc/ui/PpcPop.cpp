/*
 * Runs the cash reward popup from filling to hiding. setPpcs works out the amount and which
 * buttons to offer; doubleVideo then pays at once or after a video, and both ways meet in
 * collectionAnim, which starts the coin flight and tells the opener's listener. The landing leads
 * through closeEnumeratorPpc to realClose. opening_ allows one payout per filling, waitingVideo_
 * marks a video in progress, and collecting_ blocks closing and further taps until the popup is
 * hidden.
 */
#include "Ppc/ui/PpcPop.h"

#include "Ppc/MainControll.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "services/MainAudio.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <utility>

using engine::Format::Shortest;
using engine::Log;

namespace {
const std::string kOpen = "<color=#EBFF00>";
const std::string kShut = "</color>";

void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// No guide object counts as no guide running.
bool guideRunning() {
    NoviceGuideManage* guide = NoviceGuideManage::MainControl();
    return guide && guide->HasNoviceGuide();
}

// Hosted by the controller: the popup hides before the prompt is due.
engine::Sequence rataUsAfter(engine::Ref<PpcPop> popup, double seconds) {
    co_await engine::Seconds(seconds);
    if (popup) popup->showRataUs();
}
} // namespace

void PpcPop::OnEnable() {
    // The base starts the sequence that rechecks the video buttons, which would otherwise keep the
    // state they had at the opening.
    PayoutPopup::OnEnable();
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundWin);
}

// Fills the popup for a new opening. A treasure box brings its own amount and level, and `ppc` is
// then ignored. Flags, buttons and the extra are reset first, since the same popup may have been
// filled before.
void PpcPop::setPpcs(float ppc, PPCCoinFrom from) {
    auto& manager = PpcManager::Instance();
    beginOpening();
    waitingVideo_ = false;
    mFrom = from;
    befVideoTimesPpc = 0;
    controlHasAndNoAdBtn(true);
    manager.EventPpRewardPageImpression();
    show(btnGetbonus, true);

    if (from == PPCCoinFrom::TreasureBox) {
        TreasureBox box = manager.GetTreasureBox(manager.getTotelLevel());
        mPpc = box.dollor;
        level = box.num;
        if (grade) {
            grade->text = " Level " + kOpen + std::to_string(box.num) + kShut + " open";
            grade->gameObject()->SetActive(true);
        }
        if (txtCoins) txtCoins->text = "Get " + kOpen + "$" + Shortest(box.dollor) + kShut;
        // A box already used offers no collect. With isShowAd false, refreshVideoButtons returns
        // early and cannot bring the buttons back.
        if (manager.checkUsedTreasureBoxLevel(box.num)) {
            show(btnAd, false);
            show(btnGetbonus, false);
            isShowAd = false; // only the close button is left
        }
    } else {
        mPpc = ppc;
        if (txtCoins) txtCoins->text = "Get " + kOpen + "$" + Shortest(ppc) + kShut;
        if (grade) grade->gameObject()->SetActive(false);
    }

    float bal = manager.getPPC();
    // The bar is the balance's share of the target, held at 1 above it: half the target fills half
    // the bar.
    if (progressBar) progressBar->fillAmount = bal > kProgressTarget ? 1 : bal / kProgressTarget;
    if (txtExtra) txtExtra->gameObject()->SetActive(false);

    // A low balance needs no video: the ad button goes, the collect button stays as set above, and
    // no extra is added.
    if (bal < kVideoBalance) {
        controlHasAndNoAdBtn(false);
        return;
    }
    befVideoTimesPpc = manager.getBefVideoTimesPpc();
    if (befVideoTimesPpc > 0) {
        // The extra joins the sum paid but not the main line: 3 with an extra of 2 pays 5, shown
        // as $3 and +$2.
        mPpc += befVideoTimesPpc;
        if (txtExtra) {
            txtExtra->text = "Extra " + kOpen + "+$" + Shortest(befVideoTimesPpc) + kShut;
            txtExtra->gameObject()->SetActive(true);
        }
    }
    refreshVideoButtons();
}

void PpcPop::refreshVideoButtons() {
    if (!isShowAd || waitingVideo_) return; // no video offered, or one playing
    // Only a collect that plays a video waits for one; while the guide teaches, or ads are
    // skipped, it pays at once.
    auto& manager = PpcManager::Instance();
    bool ready = guideRunning() || manager.isJumpAD(false) || manager.HasVideo();
    show(btnGetbonus, ready);
    show(btnAd, ready);
}

void PpcPop::controlHasAndNoAdBtn(bool hasAd) {
    isShowAd = hasAd;
    show(btnAd, hasAd);
}

void PpcPop::doubleVideo() {
    if (collecting_ || waitingVideo_) return; // one collect per opening
    // Begun before the video counter is written, so that counter and credit are saved together.
    // tellOnce or videoUnpaid lets the saves go.
    holdSaves();
    auto& manager = PpcManager::Instance();
    if (manager.getNoviceGuide() == 2) {
        if (NoviceGuideManage* guide = NoviceGuideManage::MainControl()) guide->CloseNoviceGuide();
    }
    // This way skips onRewardedVideoAdClosed, and with it the rating prompt.
    if (manager.getPPC() < kVideoBalance) {
        collectionAnim();
        return;
    }
    bool jump = manager.isJumpAD(true);
    // With no video to play, the collect takes the same path as a watched one.
    if (guideRunning() || jump || !isShowAd) {
        onRewardedVideoAdClosed();
    } else if (manager.HasVideo()) {
        // The flag and the listener's popup are set before ShowVideo, because the callbacks rely
        // on both.
        waitingVideo_ = true;
        showVideoListener_.mInstance = this;
        manager.savePpcVideoTimes();
        manager.ShowVideo(&showVideoListener_);
    } else {
        // The video went between the opening and the tap: the popup stays for another try.
        videoUnpaid(PpcGameTip::videoTip);
    }
}

void PpcPop::ShowVideoListener::onRewardedVideoAdPlayStart(const std::string& gameEntry) {
    Log::Debug("PpcPop onRewardedVideoAdPlayStart " + gameEntry);
}

void PpcPop::ShowVideoListener::onRewardedVideoAdClosed(const std::string& gameEntry) {
    Log::Debug("PpcPop onRewardedVideoAdClosed " + gameEntry);
    if (mInstance) mInstance->onRewardedVideoAdClosed();
}

void PpcPop::ShowVideoListener::onRewardedVideoAdNotRewarded(const std::string& gameEntry) {
    Log::Debug("PpcPop onRewardedVideoAdNotRewarded " + gameEntry);
    PpcPop* popup = mInstance.get();
    // Once the closed callback has cleared waitingVideo_, a later unrewarded one changes nothing.
    if (!popup || !popup->waitingVideo_) return;
    popup->waitingVideo_ = false;
    // If the popup was hidden meanwhile, tellOnce has already released the saves and there is no
    // popup to offer another try.
    if (popup->opening_) popup->videoUnpaid(PpcGameTip::videoNotRewardedTip);
}

void PpcPop::onRewardedVideoAdClosed() {
    waitingVideo_ = false;
    if (!opening_) return; // the popup went away while the video played
    collectionAnim();
    auto& manager = PpcManager::Instance();
    // The prompt waits on the controller's sequence, since this popup is due to hide and would not
    // see it through.
    if (manager.getTotelLevel() >= kRataUsStage && !manager.bshowRataUs && !guideRunning())
        if (MainControll* main = MainControll::MainControl()) main->StartSequence(rataUsAfter(this, kRataUsDelay));
}

void PpcPop::showRataUs() {
    if (PpcManager::Instance().GetRataUs() != 0) return;
    if (MainControll* main = MainControll::MainControl()) main->showRataUs();
}

// Pays and starts the closing. collecting_ goes up first so that the close button is ignored from
// here, and a box is marked used while the saves are still held, so the mark is saved with the
// credit.
void PpcPop::collectionAnim() {
    if (!opening_) return;
    collecting_ = true;
    if (mFrom == PPCCoinFrom::TreasureBox) PpcManager::Instance().saveLevelTreasureBox(level);
    // The flight gets this listener and reports its landing through it; without a flight it is
    // called directly below, so the popup closes either way.
    auto finish = std::make_shared<CollectAnimFinish>();
    finish->mInstance = this;
    UICurrencyCollect* flight = UICurrencyCollect::Instance;
    if (flight) flight->StartCollection(true, mFrom, mPpc, finish);
    tellOnce(true); // credited as the flight takes off, which only shows it; this popup never multiplies
    if (!flight) finish->collectFinish(1); // no flight on this screen: close as if it had landed
}

void PpcPop::CollectAnimFinish::collectFinish(int /*multi*/) {
    if (mInstance) mInstance->closeEnumeratorPpc();
}

void PpcPop::closeEnumeratorPpc() { closeAfter(kCloseDelay); }

void PpcPop::close() { closeUncollected(); }

void PpcPop::realClose() {
    collecting_ = false;
    waitingVideo_ = false;
    MainControll* main = MainControll::MainControl();
    if (main && main->bShowGameEnd) main->GameEnd(0);
    // After MenuComplete the game is not resumed from here.
    if (mFrom != PPCCoinFrom::MenuComplete) PpcManager::Instance().continueGame();
    // Hidden last, because this brings on OnDisable, which lets the opener's listener go.
    gameObject()->SetActive(false);
}
