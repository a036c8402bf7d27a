#pragma once
#include "Ppc/Listeners.h"
#include "Ppc/FeedbackService.h"
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/PpcCoinModel.h"
#include "Ppc/file/RewardRecords.h"
#include "engine/Event.h"
#include "engine/Sequence.h"
#include "services/StageCounter.h"


#include <array>
#include <functional>
#include <string>
#include <vector>

// The economy store: balances, stage counter, guide progress, flags and counters,
// persisted write-through (every setter flushes the preference store at once).
class PpcManager {
public:
    static PpcManager& Instance();
    static PpcManager& GetInstance() { return Instance(); }
    // The store as on first use: tunables, flags, listeners and events as constructed (tests).
    static void Reset();
    // Tells the store which rows are balances: one it cannot read makes it a damaged store.
    static void declareBalances();

    static inline const std::string KEY_EXCHANGE_NEW_RECORD = "k_exc_nw_recrd";
    static constexpr const char* KEY_EXCHANGE_ORDER = "k_exc_order_indx"; // the tiers in the order their status moved
    static inline const std::string KEY_EXCHANGE_RECORD = "k_exchange_record";

    // Tunables, with the values every run starts from.
    std::string APPID = "com.brimble.merge";
    bool isTest = false;      // true: construction resets progress
    int gameLevelCount = 5000;
    bool isDebug = false;     // true: debug-only log lines are written
    float videoTimes1 = 15;
    float videoTimes2 = 25;
    float defaultNoVideoCoins = 2000;
    int exchangePpcBaseCoins = 295500;
    int exchangePpcBasePpcs = 200;
    int gameCoinMin = 50;
    int gameCoinMax = 1000;
    int skipLevelShowBanner = 4;
    int showBannerLevel = 0;  // stage at which the stage label last refreshed the banner; 0 = none this run
    bool bshowRataUs = false; // the rate-us screen was shown this run
    std::array<std::string, 8> exchaneType{"Amazon", "Visa", "GooglePlay", "MasterCard",
                                           "AppStore", "PlayStation", "Steam", "XBoxLive"};
    int ExchangNewStatusProcessingDay = 3;
    int ExchangNewStatusPendingDay = 5;
    std::string KEY_TREASURE_BOX_LEVEL = "TreasureBoxLevel_";
    std::string KEY_VIDEO_TIMES = "K_video_tims";
    static constexpr const char* KEY_TOTEL_LEVEL = StageCounter::kKey; // the stage; the puzzle's stage-up writes it too
    bool mIsOpen = false;     // the cash switch
    int mGmIsOpen = 0;        // non-zero once the debug panel forced the switch
    std::vector<IIsOpenListener*> mOpenListeners;

    // Balances. Cash reads back rounded to cents; writes never round.
    float getPPC() const;
    void savePPC(float ppc, PPCCoinFrom from);
    int GetTotalGems() const;
    void AddGems(int count, PPCCoinFrom from);
    // Raised after every stored change of either balance; the counters follow it.
    engine::Event<> onBalanceChanged;
    // A payout collected (a popup, the debug panel): coins credit their whole part; cash only
    // while the cash layer is on, as nothing shows it otherwise. It goes the way of every balance
    // change, savePPC or AddGems. False when nothing was credited.
    bool CreditPayout(bool cash, float amount, PPCCoinFrom from);

    // The one way to commit the store's writes together: runs `writes` with every save of theirs
    // held, then commits them at once, inside a batch too. They reach the file whole (a kill in
    // between leaves none of them), or, refused, are taken back whole (values and ledger lines as
    // they were), so that a later save cannot carry them in after the player was told they
    // failed. The ledger lines and the balance event follow the commit. False when refused.
    bool CommitAtOnce(const std::function<void()>& writes);

    bool checkNetAvailable() const;
    // The cash gate: the switch is on and the network reachable. Most of the cash layer acts only then.
    bool cashLayerOn() const { return mIsOpen && checkNetAvailable(); }
    bool isWifi() const;

    // Stages and levels.
    int getTotelLevel() const;
    // The stage after the current one; the counter stops at the largest int instead of wrapping.
    int nextTotelLevel() const;
    void saveTotelLevel();
    void testTotelLevel(int level);
    void saveOpenLevel(int level);
    int getOpenLevel() const;
    int randLevel(int num) const;
    int getNextOpenLevel() const;

    // Novice-guide progress.
    int getNoviceGuide() const;
    void saveNoviceGuide(int guide, bool bshow);
    bool getNoviceGuideState() const;
    void saveNoviceGuideState(bool bshow);

    bool isUnlockAllLevel() const;
    void setUnlockAllLevel(bool v);

    void saveRataUs();
    int GetRataUs() const;

    bool checkDailyTodayCollectionDate() const;
    void saveDailyCollectionDate();
    std::string getDailyLastDate() const;

    void saveInviteCode(const std::string& inviteCode);
    std::string getInviteCode() const;

    // ---- Cash switch and its listeners (PpcManagerCashSwitch.cpp) ----
    // Announces the switch to every listener; once the debug panel forced it, the forced value.
    void refreshIsOpen(bool isOpen);
    void registIsOpenListener(IIsOpenListener* openListener); // the same listener may be added twice
    void removeIsOpenListener(IIsOpenListener* openListener); // its first occurrence; none: no effect
    // Registers for as long as the returned subscription lives: what the game's objects use.
    [[nodiscard("the listener is removed when the Subscription goes: keep it in a member")]]
    engine::Subscription subscribeIsOpen(IIsOpenListener* openListener);
    // The debug panel's toggle: forces the switch for the rest of the run, telling no one.
    void saveGMIsOpenPpC(bool isOpen);
    bool checkSdkIsOpenPpC() const;
    void saveIsOpenPpC(bool isOpen); // unless forced, telling no one
    int GetGMIsOpenPpC() const;
    // ---- end of cash switch ----

    void pauseGame() {}
    void continueGame() {}

    std::string getCutTime() const;
    std::string getCurTime() const;
    std::string getCurDay() const;
    static std::vector<std::string> splitRulePpc(const std::string& rppc);

    // ---- Reward wrappers, counters and configuration flags (PpcManagerRewards.cpp) ----

    // Configuration pass-through.
    engine::Sequence initConfig(); // ends when the reward configuration has loaded
    bool checkParseConfigFinish() const;
    // Called when the configuration has been parsed; raises onParseConfigFinish, where the main
    // controller hangs its daily-reward check.
    void sendParseConfigFinishMsg();
    engine::Event<> onParseConfigFinish;
    int getCheckBoxCountDownTime() const;
    int getCheckExchangeBoxCountDownTime() const;
    std::vector<PpcCoinModel> LoadFileForPpcCoinModel() const;
    bool checkWhiteBag() const;
    bool checShowGM() const;       // the remote debug-panel flag
    bool checkForceUpdate() const; // the remote forced-update flag

    // Ads and analytics pass-through (PpcManagerAds.cpp): screens reach the ads facade only here.
    bool HasVideo() const;
    bool HasChap() const;
    void ShowVideo(IShowVideoListener* listener); // every request is counted, shown or not
    void showChap(IShowChapListener* showChapListener);
    void ShowBanner(); // none while ads are skipped or the configuration marks a white bag
    void closeBanner();
    void EventPpHomePageImpression() const;
    void EventPpRewardPageImpression() const;
    void EventPpRewardPageRewardBtnClick() const;
    void EventPpRewardPageRewardSuccess() const;

    // Ad-skip switch of the debug panel: true means grant rewards without showing an ad.
    // Asked for a reward button, it also reports the button's click.
    bool isJumpAD(bool isFromPpcRewardBtnClick) const;
    void setJumpAD(bool v);

    // Reward lookups.
    LadderRule getPpcLadderRule() const; // for the current balance, resultPpc rounded to cents
    float getPpcRule() const;
    float GetPpcByStarNum(int numStar) const;
    DailyPpc GetDailyPpc(int whatDay) const;
    TreasureBox GetTreasureBox(int curLevel) const;
    BonusSpin GetBonusSpin(int index) const;
    float GetGoodReward(int index) const; // index from 0
    std::vector<Exchange>& getExchanges() const;
    bool ExchangeRuleReached() const;    // what GetExchangeRule answers with 4, without reporting it
    int GetExchangeRule() const;          // 4: the balance is over $200 (redeem); 2: show the rules
    int getCornsForRandomExchangeBox() const;
    static int randRate(const std::vector<int>& rate, int total);

    // Video counters.
    void saveVideoTimes();
    void saveVideoTimes(int times);
    int getVideoTimes() const;
    int getPpcVideoTimes() const;
    void savePpcVideoTimes();
    float getBefVideoTimesPpc() const; // extra dollars offered before the first two video doublings
    bool checkShowVideoBtn() const;
    int getProgressVideoTimesTotal(const ExchangeNew& exchange) const;

    // Treasure boxes.
    bool checkUsedTreasureBoxLevel(int level) const;
    void saveLevelTreasureBox(int curLevel);
    // The treasure boxes' marks and drawn cash below the grades stage `stage` can still offer
    // (its own and the one before it) are read no more: removed, so that the store does not
    // grow with every ten stages.
    void forgetTreasureBoxesBefore(int stage);

    // Bonus spins.
    int GetBonusSpinMaxTimes() const;
    int GetBonusSpinDayTimes() const;
    void AddBonusSpinDayTimes();
    void saveBonusSpin(int index);
    void ClearBonusSpinDayTimes();

    // ---- end of reward wrappers ----

    // ---- Redemption records (PpcManagerExchange.cpp) ----
    // Per cash tier a record time ("yyyy/MM/dd HH:mm:ss", empty: never redeemed) and a status
    // (0 none, 1 Processing, 2 Pending, 3 Succeed); the order of status advances; a text list of
    // every request. Nothing here is ever deleted.
    std::vector<ExchangeNew>& getExchangeNews() const;
    std::string getExchangeNewsTime(const ExchangeNew& exchangeNew) const;
    void saveExchangeNewsTime(const ExchangeNew& exchangeNew); // stamps now, then one status step
    int getExchangeNewStatus(const ExchangeNew& exchangeNew) const;
    void saveExchangeNewStatus(const ExchangeNew& exchangeNew, int status);
    void saveExchangeNewStatus(const ExchangeNew& exchangeNew); // one step up, the order gets the index
    std::string getExchangeNewOrderIndex() const;
    void saveExchangeNewOrderIndex(int index);
    // A refused request: the tier's record time and status go and its entries leave the order,
    // so that the tier is offered again.
    void clearExchangeNew(int index);
    static void setExchangeNewRecordTime(ExchangeNew& exchangeNew, const std::string& recordTime);
    int getExchangNewStatusTotalDays() const { return ExchangNewStatusProcessingDay + ExchangNewStatusPendingDay; }
    int getAddDayByStatus(int status) const;
    void saveExchangeRecord(const std::string& type, const std::string& ppc);
    void saveExchaneRecords(const std::string& record);
    std::string getExchaneRecords() const;
    int countExchaneRecords() const; // records in the list
    // Empty when there is no list. A cash request takes the status of the tiers' timeline, as
    // its tier shows it; a gift card the list's own shorter one; a time that cannot be read, "Unreadable".
    std::vector<PpcCoinExchangeModel> getExchangeRecordModels() const;
    // One record of the list ("time|type amount") as it is listed.
    PpcCoinExchangeModel exchangeRecordModel(const std::string& record) const;
    std::string calculateStatusForExchange(const std::string& exchangeTime) const;
    bool checkExchangeRecord() const;
    void saveUseEmail(const std::string& email);
    // ---- end of redemption records ----

    // ---- Feedback post (PpcManagerFeedback.cpp; the record and the service: FeedbackService) ----
    // The toast when the store refused a save; the values stay pending and go with the next one.
    static constexpr const char* kNotSavedTip = "Progress could not be saved. The game will try again.";
    static constexpr const char* kStoreHostSetting = "store.host"; // host of the store's web pages
    static constexpr const char* kStoreHostDefault = "play.google.com";
    // Posts one feedback record; nothing is sent when any of the three texts is empty.
    void SendDataToService(const std::string& subject, const std::string& email, const std::string& content);
    // This install's sender of feedback records.
    FeedbackService::Sender feedbackSender() const;
    // ---- end of feedback post ----

    // ---- Support links and the remote check (PpcManagerSupport.cpp) ----
    static constexpr const char* kSupportEmailSetting = "support.email";
    static constexpr const char* kSupportEmailDefault = "support@brimble.games";
    static std::string SupportEmail();
    // URL-escaped, with spaces as "%20".
    static std::string MyEscapeURL(const std::string& url);
    // A "mailto:" link to the support address; the arguments are not used.
    void SendEmail(const std::string& title, const std::string& content, const std::string& yourEmail);
    void sendEmail();                            // the phone's mail intent; the desktop logs it
    void openAPPinMarket(const std::string& appid); // the phone's store app
    void jumpGp() { openAPPinMarket(APPID); }
    // Waits for the remote application-configuration check.
    engine::Sequence doDownFile();
    // ---- end of support links ----

    PpcManager(const PpcManager&) = delete;
    PpcManager& operator=(const PpcManager&) = delete;

private:
    PpcManager();
    static void flush();
    static void tellNotSaved();
    void balanceChanged(); // raised now, or when the CommitAtOnce in progress ends

    static inline int transactionDepth_ = 0;
    static inline bool balanceChangeHeld_ = false;
};
