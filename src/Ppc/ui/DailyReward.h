#pragma once
#include "Ppc/anim/ICollectListener.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

class DayReward;

// The seven-day sign-in calendar: pays the current day of the cycle once per calendar day and
// lets the missed days of the cycle be made up. Payouts go through the controller's popups.
class DailyReward : public engine::Component {
public:
    class CollectListener : public ICollectListener {
    public:
        engine::Ref<DailyReward> mInstance;
        int day = 0; // 0-based
        bool isRepair = false;
        bool settled = false; // told collect or close

        void collectFinish(int multi) override;
        void close() override;
    };

    static inline const std::string KEY_FIRST_DAY = "FirstDayily";
    static inline const std::string KEY_SIGIN_DAY = "SiginDay";

    std::vector<engine::Ref<DayReward>> days; // index 0 = day 1
    int currentDay = 0;
    bool isCoin = false;
    bool isCollect = false;

    void OnEnable() override;
    void CheckDaily();
    void Ok();
    void showPpcCoinsPop(int day, bool isRepair);
    void close();

    std::string getFirstDay() const;
    void saveFirstDay();
    int getOverFirstDay();
    bool checkSignin(int day) const;
    void saveSiginDailyInfo(int day);
    void saveSiginDailyInfo(int day, int status);
    void reSiginDayInfo();
    void saveDailyInfo();

    // A payout of this calendar is on screen or waiting for its popup.
    bool paying() const;

private:
    bool hasToday_ = false; // the last layout found today's tile
    std::weak_ptr<CollectListener> inFlight_;
};
