/*
 * Switches a calendar tile between its looks by toggling markers and backgrounds. DailyReward
 * first calls initUI to hide the markers and the glow, then one setter for today, a past day or a
 * day ahead.
 */
#include "Ppc/ui/DayReward.h"

#include "Ppc/ui/DailyReward.h"

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void enable(const engine::Ref<engine::Image>& i, bool on) {
    if (i) i->SetEnabled(on);
}
} // namespace

void DayReward::initUI() {
    for (auto* b : {&btn_1, &btn_2, &btn_3, &btn_4, &Image_bg_guang}) show(*b, false);
}

void DayReward::SetCurrentDay(bool /*bcollect*/) {
    enable(check, false);
    setEnableToday(true);
}

void DayReward::setEnableToday(bool enabled) {
    enable(imageBgToday, enabled);
    enable(imageBg, !enabled);
    show(btn_1, enabled);
    show(btn_2, false);
    show(btn_3, !enabled);
    show(btn_4, false);
    show(Image_bg_guang, true);
}

void DayReward::SetPassedDay(DailyReward* daily, bool repairable) {
    enable(check, !repairable);
    show(btn_1, false);
    show(btn_2, repairable);
    show(btn_3, !repairable);
    show(btn_4, false);
    isRepair = repairable;
    mDaily = daily;
}

void DayReward::SetDayAhead() {
    enable(check, false);
    show(btn_1, false);
    show(btn_2, false);
    show(btn_3, false);
    show(btn_4, true);
}

void DayReward::doClick() {
    // SetPassedDay supplies both isRepair and mDaily, so other tiles ignore the tap until then.
    // The tile counts from 1 and the calendar from 0: day 3 asks for index 2.
    if (isRepair && mDaily) mDaily->showPpcCoinsPop(day - 1, true);
}
