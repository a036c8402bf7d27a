#pragma once
#include "Ppc/file/ConfigParseError.h"
#include "Ppc/file/RewardRecords.h"
#include "engine/Sequence.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The reward configuration: payouts of sign-in, wheel, boxes, stars, redemption items and
// the ladder rules, loaded once per run from the cached document or the built-in one.
class PpcProperties {
public:
    static PpcProperties& Instance();

    // A model with its initial values and the five redemption tiers. The game uses Instance();
    // tools and tests may build their own.
    PpcProperties();

    std::vector<StarPpc> starPpcs;
    std::vector<DailyPpc> dailyPpcs;
    std::vector<TreasureBox> treasureBoxes;
    std::vector<BonusSpin> bonusSpins;
    std::vector<RewardGood> rewardGoods;
    std::vector<Exchange> exchanges;
    std::vector<LadderRule> rules;
    bool whiteBag = false;           // no banner ads, and the wheel keeps its spin button
    int chestBoxGapTime = 0;         // seconds; 0 lets the chest box use its own
    int chestExchangeBoxGapTime = 0; // seconds, from element exchangeBoxGapTime; 0 lets the box use its own
    bool isParseConfigFinish = false;
    std::string KEY_TREASURE_BOX = "TreasureBox_n";
    std::string CONFIG_FILE = "config_num";
    bool isUseVideoNum = true;       // the ladder pays by videos watched rather than by the rule table
    std::vector<ExchangeNew> exchangeNews;
    int BonusSpinDayTimes = 10;      // daily spin allowance
    std::string documentSha256;      // of the last document applied (hex); empty before the first

    // Told the document's version before any of its sections is applied; by default the
    // highest version seen is kept for the remote configuration check.
    std::function<void(int version)> onConfigVersion;

    // Load sequence: the cached document if there is one, else the built-in one; then
    // isParseConfigFinish and the economy core's finish message.
    engine::Sequence loadConfig();
    engine::Sequence LoadConfigXml();
    // Applies one document in document order. A fault stops it where it happens and keeps what
    // was applied before; it is logged and also returned. Never throws.
    std::optional<ConfigParseError> parseConfigXml(const std::string& text);
    std::string getConfigPath();

    // Lookups; each answers from built-in defaults when no row matches.
    LadderRule getLadderRule(float ppc);
    static std::vector<std::string> splitRulePpc(const std::string& rppc);
    DailyPpc GetDailyPpc(int whatDay) const;
    BonusSpin GetBonusSpin(int cell) const;
    TreasureBox GetTreasureBoxDollor(int curGrade);
    float getTreasureBox(int grade) const;
    void saveTreasureBox(int grade, float dollor);
    static int buNum(int i);
    float GetPpcByStarNum(int numStar) const;
    RewardGood GetGoodReward(int index) const;
    // The live list; a list of 7 or fewer items is first replaced by the 8 default items.
    std::vector<Exchange>& getExchanges();
    void createExchangeNew();

private:
    bool loadStarted_ = false; // the document is read once per run, however often a scene asks
};
