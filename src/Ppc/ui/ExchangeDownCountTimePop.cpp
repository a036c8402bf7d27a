/*
 * Shows one cash tier's request as days and a clock counting down to its target time. onRender
 * decides what to show from the outbox's evaluation of the stored request time, keeps the stored
 * status in step, and starts the one-second ticking() loop when there is a target to count to.
 * When the clock runs out, ticking() either saves the new status and renders again or goes
 * straight to the success view. mRecordTime is the target both share, and isRunCountTime keeps the
 * loop alive.
 */
#include "Ppc/ui/ExchangeDownCountTimePop.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Format.h"

#include <algorithm>

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void ExchangeDownCountTimePop::onRender(const ExchangeNew& tier) {
    data = tier;
    std::string amount = std::string("$").append(engine::Format::Shortest(tier.dollor));
    if (ppc) ppc->text = amount;
    if (dollor) dollor->text = amount;
    gameObject()->SetActive(true);

    auto& store = PpcManager::Instance();
    std::string recordTime = store.getExchangeNewsTime(tier);
    if (recordTime.empty()) return; // nothing requested: nothing to count
    int stored = store.getExchangeNewStatus(tier);
    auto e = RequestOutbox::Host().EvaluateTier(tier.index, recordTime);
    if (!e) { // logged; the catalogue does not open it for such a record
        stop();
        return;
    }
    if (e->status == ExchangeTimeline::Succeed) {
        if (stored != ExchangeTimeline::Succeed) store.saveExchangeNewStatus(tier, ExchangeTimeline::Succeed);
        stop();
        onSuccess();
        return;
    }
    show(sucCloseDay, true);
    show(sucCloseContent, true);
    if (successTxt) successTxt->gameObject()->SetActive(false);
    if (e->status == ExchangeTimeline::Pending && stored != ExchangeTimeline::Pending)
        store.saveExchangeNewStatus(tier, ExchangeTimeline::Pending);
    const bool waiting = !e->delivered;
    // The day part goes off again while the content part stays on, because countTime now carries a
    // word instead of a clock.
    if (waiting || e->target.empty()) {
        // Not with the service yet, or the desk has still to pay it: no days to count.
        show(sucCloseDay, false);
        stop();
        if (countTime) countTime->text = waiting ? RequestOutbox::kNotSentYet : ExchangeTimeline::Name(e->status);
        return;
    }
    // A target already past would give negative days, so these stop at 0.
    int days = std::max(0, UIUtil::getOffDaysFromTim(e->target));
    if (day) day->text = days > ExchangeTimeline::kLongestCountdownDays ? "99+" : std::to_string(days);
    mRecordTime = e->target;
    if (countTime) countTime->text = ExchangeTimeline::CountdownText(UIUtil::getOffHMSCurTimeToFromTime(mRecordTime));
    // A loop already running is left alone, since it reads the new mRecordTime on its next tick.
    if (!isRunCountTime) reStartTime();
}

void ExchangeDownCountTimePop::onSuccess() {
    show(sucCloseDay, false);
    show(sucCloseContent, false);
    if (successTxt) successTxt->gameObject()->SetActive(true);
}

void ExchangeDownCountTimePop::reStartTime() {
    stop();
    // Set after stop() has cleared it and before the start, because ticking() tests it before its
    // first wait.
    isRunCountTime = true;
    tickSequence_ = StartSequence(ticking());
}

engine::Sequence ExchangeDownCountTimePop::ticking() {
    while (isRunCountTime) {
        co_await engine::Seconds(1);
        TimeSpan remaining = UIUtil::getOffHMSCurTimeToFromTime(mRecordTime);
        if (countTime) countTime->text = ExchangeTimeline::CountdownText(remaining);
        if (!ExchangeTimeline::CountdownOver(remaining)) continue;
        auto& store = PpcManager::Instance();
        // A status already at Succeed ends the loop here; a lower one is saved and onRender
        // evaluates the tier afresh.
        if (store.getExchangeNewStatus(data) < ExchangeTimeline::Succeed) {
            store.saveExchangeNewStatus(data);
            onRender(data);
        } else {
            isRunCountTime = false;
            onSuccess();
        }
    }
}

void ExchangeDownCountTimePop::stop() {
    isRunCountTime = false;
    if (tickSequence_) StopSequence(tickSequence_);
    // Zero means no sequence, so a repeated stop() has nothing to end.
    tickSequence_ = 0;
}

void ExchangeDownCountTimePop::close() {
    gameObject()->SetActive(false);
    stop();
}
