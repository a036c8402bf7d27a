/*
 * Draws one cash tier of the catalogue as an offer or as a redeemed request, depending on whether
 * a record time is stored for it. OnRenderer only takes the tier in; refreshUI does the drawing,
 * on enabling, on a desk answer and when a countdown runs out. For a redeemed tier it has the
 * outbox evaluate the record time and derives status, picture and countdown from the result. While
 * there is a target time, a sequence rewrites the countdown every second.
 */
#include "Ppc/listview/ExchangeItemNew.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Format.h"
#include "engine/Log.h"

#include <algorithm>

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void ExchangeItemNew::OnRenderer(const ExchangeNew& tier, SpriteSetter setter) {
    gameObject()->SetActive(true);
    data = tier;
    mCallback = std::move(setter);
}

void ExchangeItemNew::OnEnable() {
    // The catalogue fills its items while still hidden: they draw themselves once shown.
    if (data.dollor > 0) refreshUI();
    // Subscribed before the states are asked for below, so an answer that comes at once is not
    // missed. A dollor of 0 means no tier has been set yet.
    deskAnswer_ = RequestOutbox::OnDeskAnswer.Subscribe([this] {
        if (data.dollor > 0) refreshUI();
    });
    RequestOutbox::Host().ReadDeskStates();
}

void ExchangeItemNew::OnDisable() {
    stopTicking();
    deskAnswer_ = {};
}

void ExchangeItemNew::refreshUI() {
    auto& ppc = PpcManager::Instance();
    if (mTxtPpc) {
        std::string amount = "$"; // built by appending: GCC 12 misreads "$" + a temporary here
        amount += engine::Format::Shortest(data.dollor);
        mTxtPpc->text = amount;
    }
    std::string recordTime = ppc.getExchangeNewsTime(data);
    // No record time means the tier is still an offer; a balance equal to the price already covers
    // it.
    if (recordTime.empty()) {
        show(redeem, false);
        show(noRedeem, true);
        showReach(ppc.getPPC() >= data.dollor);
        refreshStateUI(0);
        stopTicking();
        return;
    }
    show(redeem, true);
    show(noRedeem, false);
    auto e = RequestOutbox::Host().EvaluateTier(data.index, recordTime);
    const bool waiting = e && !e->delivered;
    show(unreadable, !e);
    if (redeemImg) redeemImg->gameObject()->SetActive(e.has_value()); // no blank picture beside the words
    if (!e) {
        // Requested (the balance went), but when cannot be told: no status, no countdown.
        refreshStateUI(0);
        show(sucTime, false);
        show(sucVideoProgress, false);
        stopTicking();
        return;
    }
    if (mTxtVideoNum) mTxtVideoNum->text = std::to_string(data.videoNum);
    int progress = ppc.getProgressVideoTimesTotal(data);
    // A tier that asks for no videos counts as full, which also avoids a division by zero. 3 of 5
    // gives 0.6; 7 of 5 gives 1.4, which the bar clamps to 1 while the text still reads 7/5.
    float fraction = data.videoNum > 0 ? float(progress) / float(data.videoNum) : 1.0f;
    show(sucVideoProgress, true);
    if (txtProgress) txtProgress->text = std::to_string(progress) + "/" + std::to_string(data.videoNum);
    if (progressBar) progressBar->fillAmount = std::clamp(fraction, 0.0f, 1.0f);

    // Stored on each redraw because tick() reads it back to decide whether the request can still
    // move on.
    ppc.saveExchangeNewStatus(data, e->status);
    refreshStateUI(e->status);
    if (e->status == ExchangeTimeline::Succeed) {
        show(sucTime, false);
        // A succeeded request with videos still to watch keeps its progress visible.
        if (progress >= data.videoNum) show(sucVideoProgress, false);
        if (mCallback && redeemImg) mCallback(redeemImg.get(), 2);
        stopTicking(); // nothing is left to count down
    } else if (waiting || e->target.empty()) {
        // Nothing counts down before the service has the request, nor once the desk must pay it.
        if (mCallback && redeemImg) mCallback(redeemImg.get(), waiting ? 0 : 1);
        show(sucTime, waiting);
        // Cleared so that the log line below names no target left from an earlier draw.
        mRecordTime.clear();
        if (mTxtDownCountTime && waiting) mTxtDownCountTime->text = RequestOutbox::kNotSentYet;
        stopTicking();
    } else {
        if (mCallback && redeemImg) mCallback(redeemImg.get(), e->status == ExchangeTimeline::Processing ? 0 : 1);
        show(sucTime, true);
        mRecordTime = e->target;
        if (mTxtDownCountTime)
            mTxtDownCountTime->text = ExchangeTimeline::CountdownText(UIUtil::getOffHMSCurTimeToFromTime(mRecordTime));
        // A running ticker is left alone: it reads mRecordTime afresh every second, so a new
        // target needs no restart, and this call may itself come from tick().
        if (!isRunCountTime) reStartTime();
    }
    std::string line = "index:" + std::to_string(data.index) + " time:" + recordTime + " days:" + std::to_string(e->days) +
                       " status:" + std::to_string(e->status) + " video:" + std::to_string(progress) + " " +
                       engine::Format::Shortest(fraction);
    if (showTest) showTest->text = line;
    // What the player saw, for a question about a request's status.
    if (e->status != ExchangeTimeline::Succeed) {
        line += " target:";
        line += mRecordTime;
        line += " countdown:";
        if (mTxtDownCountTime) line += mTxtDownCountTime->text;
    }
    engine::Log::Debug("ExchangeItemNew " + line);
}

void ExchangeItemNew::refreshStateUI(int state) {
    // A state that matches none of the three hides them all.
    show(StateProcessing, state == ExchangeTimeline::Processing);
    show(StatePending, state == ExchangeTimeline::Pending);
    show(StateSucceed, state == ExchangeTimeline::Succeed);
}

void ExchangeItemNew::reStartTime() {
    // An inactive item starts no ticker; OnEnable redraws it and starts one then if needed.
    if (!gameObject()->activeInHierarchy()) return;
    // Ends any earlier loop so that two never run at once. It also clears the flag, so the flag
    // must be set after it.
    stopTicking();
    isRunCountTime = true;
    tickSequence_ = StartSequence(ticking());
}

engine::Sequence ExchangeItemNew::ticking() {
    // The flag is read again after each tick, so a stop made inside tick() ends the loop. The
    // first tick may come a second late because refreshUI has already written the text.
    while (isRunCountTime) {
        co_await engine::Seconds(1);
        tick();
    }
}

void ExchangeItemNew::tick() {
    TimeSpan remaining = UIUtil::getOffHMSCurTimeToFromTime(mRecordTime);
    if (mTxtDownCountTime) mTxtDownCountTime->text = ExchangeTimeline::CountdownText(remaining);
    if (!ExchangeTimeline::CountdownOver(remaining)) return;
    auto& ppc = PpcManager::Instance();
    // Below Succeed, the status is saved and the whole item evaluated again, which either sets the
    // target anew or stops the ticker. At Succeed only the loop and the time display are ended.
    if (ppc.getExchangeNewStatus(data) < ExchangeTimeline::Succeed) {
        ppc.saveExchangeNewStatus(data);
        refreshUI();
    } else {
        isRunCountTime = false;
        show(sucTime, false);
    }
}

void ExchangeItemNew::stopTicking() {
    isRunCountTime = false;
    // An id of 0 means no sequence is held, so repeated calls change nothing.
    if (tickSequence_) StopSequence(tickSequence_);
    tickSequence_ = 0;
}

void ExchangeItemNew::close() {
    gameObject()->SetActive(false);
    stopTicking();
}
