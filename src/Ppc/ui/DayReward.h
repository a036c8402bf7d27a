#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

class DailyReward;

// One tile of the sign-in calendar: today, a past day (ticked, or offering its make-up) or a
// day ahead.
class DayReward : public engine::Component {
public:
    engine::Ref<engine::Image> check;        // tick on a collected past day
    engine::Ref<engine::Image> imageBg;      // normal background
    engine::Ref<engine::Image> imageBgToday; // today's background
    engine::Ref<engine::Image> repair;       // artwork only
    engine::Ref<engine::Text> textCount;     // the payout label
    engine::Color cashInk, coinInk;          // of the payout label: a cash day, a coin day
    engine::Ref<engine::GameObject> btn_1;   // today's collect marker
    engine::Ref<engine::GameObject> btn_2;   // make-up button of a missed day
    engine::Ref<engine::GameObject> btn_3;   // collected-day marker
    engine::Ref<engine::GameObject> btn_4;   // future-day marker
    engine::Ref<engine::GameObject> Image_bg_guang; // glow behind today's tile

    int day = 0; // 1..7
    bool isRepair = false;
    engine::Ref<DailyReward> mDaily;

    void initUI();
    void SetCurrentDay(bool bcollect);
    void setEnableToday(bool enabled);
    void SetPassedDay(DailyReward* daily, bool repairable);
    void SetDayAhead();
    void doClick(); // the make-up button
};
