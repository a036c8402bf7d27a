#pragma once
#include "Ppc/Listeners.h"
#include "Ppc/PanelRegistry.h"
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "Ppc/anim/ICollectListener.h"
#include "Ppc/file/RewardRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <deque>
#include <limits>
#include <string>
#include <vector>

// The controller of the puzzle screen with the cash layer around it: starts the economy and the
// plugin, opens the reward popups and routes what is collected into the balances, keeps the
// panels' container, and hosts the screen's small tools. What is on screen, the back stack, the
// popup count and the dimmer are its registry's (`panels`).
class MainControll : public engine::Component {
public:
    static inline MainControll* mainControll = nullptr;
    static constexpr int kLastScriptedStage = 4; // stages 1-3 teach the chain, stage 4 the skip
    static MainControll* MainControl() { return mainControll; }

    // Carries one popup's payout and credits it through the balance counters when collected.
    class CoinsAnimFinish : public ICollectListener {
    public:
        bool isPpc = false;
        float coinPpcValue = 0;
        CollectListenerPtr mCollectListener; // the requester's own, may be empty
        PPCCoinFrom mFrom = PPCCoinFrom::Daily;
        engine::Ref<MainControll> controller;

        // One for this controller. The popup count follows the popup itself (the registry).
        static std::shared_ptr<CoinsAnimFinish> Make(MainControll* controller, bool isPpc, float value,
                                                     CollectListenerPtr listener, PPCCoinFrom from);

        void collectFinish(int multi) override;
        void close() override;

    private:
        void ppcCoinCollect(int multi);
    };

    // The skip-stage video needs no answer.
    class ShowVideoListener : public engine::Object, public IShowVideoListener {
    public:
        void onRewardedVideoAdPlayStart(const std::string&) override {}
        void onRewardedVideoAdClosed(const std::string&) override {}
    };

    // Scene-wired objects; any may be missing.
    engine::Ref<engine::GameObject> parentPanel;
    engine::Ref<engine::GameObject> settingPanel, exchangeRecordPanel, banacePanel, contactUs, RataUs, EmailUs;
    engine::Ref<engine::GameObject> exchangePanel; // gift-card catalogue, list under "ScrollView"
    engine::Ref<engine::GameObject> exchangeNew1;  // cash catalogue, list under "ScrollView"
    engine::Ref<engine::GameObject> exchangePop, exchangePopNew, exchangeDownCountTimePop;
    engine::Ref<engine::GameObject> rule1, rule2, rule3;
    engine::Ref<engine::GameObject> ppcPop, coinsPop;
    engine::Ref<engine::GameObject> dailyReward;
    engine::Ref<CounterPpcCoin> ppcCount, coinCount;
    engine::Ref<engine::Image> coinPref;
    engine::Ref<engine::GameObject> toCoinTarget;
    engine::Ref<engine::GameObject> Fader;
    engine::Ref<engine::GameObject> out_top_Image_top;
    engine::Ref<engine::GameObject> Mask1, Mask2, Mask3;
    engine::Ref<engine::GameObject> NoviceGuide;
    engine::Ref<engine::GameObject> NoviceGuideMask, NoviceGuideMaskBtn; // the guide's dimmer and its button
    engine::Ref<engine::GameObject> GameTip;
    engine::Ref<engine::Text> invideCode;
    engine::Ref<engine::Text> Text_invideCode; // the invite code on the debug panel
    engine::Ref<engine::Text> testDownCountTime;
    std::vector<engine::Ref<engine::GameObject>> SpringFestivalObjList;
    engine::Ref<engine::GameObject> gm; // the debug panel
    std::vector<engine::Ref<engine::GameObject>> NormalObjList;

    PanelRegistry panels{*this};                        // every panel and popup of the screen
    bool isShowDailying = false;
    bool bShowGameEnd = false; // a stage ended while the cash popup was open

    // Debug-panel tap gesture.
    int clickedCount = 5;
    float clickedInterval = 2;
    double lastClickedTime = -std::numeric_limits<double>::infinity(); // so the first tap opens a burst
    float count = 0;

    // Test countdown.
    std::string oldTime = "2020/12/28 23:24:10";
    std::string mRecordTime;
    bool isRunCountTime = false;

    engine::Ref<engine::GameObject> curNoviceGuideGo;

    // Reward popups.
    void showPpc(PPCCoinFrom from, float ppc, CollectListenerPtr listener);
    void showCoins(PPCCoinFrom from, int coins, CollectListenerPtr listener);
    void showCoinsForGamePlaying(engine::GameObject* fromObj, PPCCoinFrom from, int coinValue,
                                 CollectListenerPtr collectAnimFinish);
    void doDestroy(engine::GameObject* obj);

    // Full-screen panels and popups.
    void showSettingPanel();
    void closeSettingPanel();
    void showExchangePanel();
    void closeExchangePanel();
    void showExchangeRecordPanel();
    void closeExchangeRecordPanel();
    void showBanaceRecordPanel();
    void closeBanacePanelRecordPanel();
    void showExchangeNew1();
    void closeExchangeNew1();
    void showExchangePop();
    void showExchangePop(const ExchangeNew& exchangeNew);
    void showExchangeDownCountTimePop(const ExchangeNew& exchangeNew);
    void closeExchangeDownCountTimePop();
    void showContactUs();
    void closeContactUs();
    void showEmailUs();
    void closeEmailUs();
    void showRataUs();
    void closeRataUs();
    void OpenComments(); // the store page, counted, then the rate-us panel closes
    void controllerProfileRedeem() {}
    void goBack();

    // Daily reward.
    void checkShowDailyReword();
    void ShowDailyReword();
    void closeDailyReword();

    void showInvideCode();

    // Rules screens.
    void showRule1();
    void closeRule1();
    void closeRule3();
    void showNextRule();

    // Debug panel.
    void showGM();
    bool OnClicked();
    void controlGM(bool active);
    void closeGM();

    void showGameTip(const std::string& tipstr);
    void skipLevel();
    void GameEnd(int index);
    void ClocseMask();

    // Novice-guide mask and lift (MainControllGuide.cpp).
    void ShowHightLight(engine::GameObject* go, bool checkIsClone);
    void showGuideMaskBtn(bool bGuideMaskBtn);
    void CancelHightLight(engine::GameObject* go);
    void CloseNoviceGuideMask();
    void CloseNoviceGuide();
    // A modal covers the guide: the lifted element goes back to its own place in the drawing.
    void coverGuideLift(bool covered);
    void UpdateSpringFestivalObjList();
    void testDownCountTimeMethod();
    void reStartTime();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool blockedByPopups() const { return panels.Count() > 0; }
    void setExchangeList(engine::GameObject* catalogue, bool active);
    void playClick();
    void openDailyReword();
    void registerOwnPanels();
    // The calendar's own opening waits while the player is being taught or a stage is ending.
    bool dailyMustWait() const;
    engine::Sequence countDown();

    void dropLift();
    // Settings' sub-screens go back to it: each closes the settings as it opens.
    void leaveSettingsFor(engine::GameObject* subScreen);
    void leftScreen(engine::GameObject* screen);

    // A payout asked for while its popup is still on screen.
    struct PendingPayout {
        bool cash;
        PPCCoinFrom from;
        float amount;
        CollectListenerPtr listener;
    };
    std::deque<PendingPayout> pending_;

    engine::Subscription parseFinished_, saveRefused_;
    engine::Ref<engine::Component> liftCanvas_; // the drawing layer given to curNoviceGuideGo
    engine::Subscription liftClick_;
    std::vector<engine::Ref<engine::GameObject>> settingsSubScreens_; // open now, opened from the settings
    bool backToSettings_ = false; // one of them closed: the settings come back before the frame is drawn
    int liftStage_ = 0; // the stage on which the current lift was made
    bool dailyWaiting_ = false; // the calendar is due and opens once nothing holds it back
    int stageAtStart_ = 1;      // the stage this screen's board was made for
    int countDownSequence_ = 0;
    ShowVideoListener showVideoListener_;
};
