/*
 * Answers what a reward pays. Sign-in days, wheel cells, stars and goods return the first
 * configured row with the asked number, or a built-in value when none has it. The ladder follows
 * the configured rules only while isUseVideoNum is off; otherwise it goes by balance and videos
 * watched. A treasure box with no configured row is drawn once and kept in PlayerPrefs, which is
 * what makes repeated lookups agree.
 */
#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

namespace {

// The result still has resultPpc 0; a caller must run createPpc() before handing it out as a
// payout.
LadderRule placeholderRule(float outMin, float outMax, int video) {
    LadderRule rule;
    rule.curPpcMin = 0.1f; // balance bounds of a built-in rule are placeholders
    rule.curPpcMax = 1.0f;
    rule.outPpcMin = outMin;
    rule.outPpcMax = outMax;
    rule.video = video;
    return rule;
}

} // namespace

LadderRule PpcProperties::getLadderRule(float ppc) {
    if (isUseVideoNum) {
        // Up to $50 every merge pays well and asks no video; above it the pay shrinks the
        // more rewarded videos the player has watched.
        int v = PpcManager::Instance().getVideoTimes();
        // The first condition that holds wins, so the bounds must stay in ascending order. A
        // balance of 80 with 30 videos fails v <= 9, meets v <= 49 and takes placeholderRule(20,
        // 10, 1).
        LadderRule rule = ppc <= 50 ? placeholderRule(60, 20, 0)
                          : v <= 9  ? placeholderRule(35, 10, 1)
                          : v <= 49 ? placeholderRule(20, 10, 1)
                          : v <= 99 ? placeholderRule(15, 5, 1)
                          : v <= 199 ? placeholderRule(5, 0.2f, 1)
                                     : placeholderRule(2, 0.1f, 1);
        rule.createPpc();
        return rule;
    }
    // The first rule in document order wins where ranges overlap. The upper bound is exclusive, so
    // of the ranges 0 to 5 and 5 to 50 only the second takes a balance of 5.
    for (const LadderRule& configured : rules) {
        if (!configured.checkInRule(ppc)) continue;
        LadderRule drawn = configured; // the configured rule keeps resultPpc 0
        drawn.createPpc();
        return drawn;
    }
    // Reached when no configured rule covers the balance. Here the upper bounds are inclusive:
    // exactly 5 draws from 2 to 5 without a video, slightly more draws from 1 to 3 and asks for
    // one.
    LadderRule rule = ppc <= 5     ? placeholderRule(2, 5, 0)
                      : ppc <= 50  ? placeholderRule(1, 3, 1)
                      : ppc <= 100 ? placeholderRule(1, 2, 1)
                      : ppc <= 150 ? placeholderRule(0.7f, 3, 1)
                      : ppc <= 200 ? placeholderRule(0.5f, 2, 1)
                                   : placeholderRule(0.1f, 2, 1);
    rule.createPpc();
    return rule;
}

std::vector<std::string> PpcProperties::splitRulePpc(const std::string& rppc) { return PpcManager::splitRulePpc(rppc); }

DailyPpc PpcProperties::GetDailyPpc(int whatDay) const {
    for (const DailyPpc& day : dailyPpcs)
        if (day.num == whatDay) return day;
    DailyPpc day; // num 0: a built-in row
    switch (whatDay) {
    case 1: day.style = CoinPpcStyle::PPC; day.ppc = 15; break;
    case 2: day.style = CoinPpcStyle::COIN; day.coin = 5000; break;
    case 3: day.style = CoinPpcStyle::PPC; day.ppc = 15; break;
    case 4: day.style = CoinPpcStyle::COIN; day.coin = 8000; break;
    case 5: day.style = CoinPpcStyle::PPC; day.ppc = 25; break;
    case 6: day.style = CoinPpcStyle::COIN; day.coin = 12000; break;
    case 7: day.style = CoinPpcStyle::PPC; day.ppc = 50; break;
    // A day outside 1..7 stays a COIN row worth 0 coins.
    default: break;
    }
    return day;
}

BonusSpin PpcProperties::GetBonusSpin(int cell) const {
    for (const BonusSpin& spin : bonusSpins)
        if (spin.num == cell) return spin;
    BonusSpin spin; // num 0: a built-in cell
    spin.probability = 10;
    switch (cell) {
    case 1: spin.style = CoinPpcStyle::COIN; spin.bvalue = 2000; break;
    case 2: spin.style = CoinPpcStyle::PPC; spin.bvalue = 6.2f; break;
    case 3: spin.style = CoinPpcStyle::PPC; spin.bvalue = 3.5f; break;
    case 4: spin.style = CoinPpcStyle::COIN; spin.bvalue = 1500; break;
    case 5: spin.style = CoinPpcStyle::PPC; spin.bvalue = 8.7f; break;
    case 6: spin.style = CoinPpcStyle::PPC; spin.bvalue = 10.3f; break;
    case 7: spin.style = CoinPpcStyle::COIN; spin.bvalue = 2500; break;
    case 8: spin.style = CoinPpcStyle::PPC; spin.bvalue = 2.1f; break;
    default: break;
    }
    return spin;
}

// Distance up to the next multiple of ten: 13 gives 7. The outer % 10 turns the 10 that a multiple
// such as 20 would give into 0.
int PpcProperties::buNum(int i) { return (10 - i % 10) % 10; }

float PpcProperties::getTreasureBox(int grade) const {
    // A grade never saved reads as 0, which GetTreasureBoxDollor takes as not drawn yet.
    return engine::PlayerPrefs::GetFloat(KEY_TREASURE_BOX + std::to_string(grade), 0);
}

void PpcProperties::saveTreasureBox(int grade, float dollor) {
    engine::PlayerPrefs::SetFloat(KEY_TREASURE_BOX + std::to_string(grade), dollor);
    engine::PlayerPrefs::Save();
}

TreasureBox PpcProperties::GetTreasureBoxDollor(int curGrade) {
    // Takes the first row at or above curGrade, so the rows need ascending numbers: with 10, 20
    // and 30, grade 13 gets row 20. A row numbered 1000 is passed over.
    for (const TreasureBox& box : treasureBoxes)
        if (box.num >= curGrade && box.num != 1000) return box;
    // Rounds up to a full ten: 13 becomes 20, and the check below then asks about box 10.
    int grade = curGrade + buNum(curGrade);
    // An unopened earlier box is offered again before a new one.
    if (!PpcManager::Instance().checkUsedTreasureBoxLevel(grade - 10)) grade -= 10;
    float d = getTreasureBox(grade);
    // Draws start at 0.5, so a stored value this small can only mean that no draw was kept.
    if (d > 0.01f) return {grade, d};
    d = engine::Format::RoundToCents(engine::Random::Range(0.5f, 6.0f));
    saveTreasureBox(grade, d); // the same grade always shows the same cash once drawn
    return {grade, d};
}

float PpcProperties::GetPpcByStarNum(int numStar) const {
    // Each call draws anew, so a caller that shows the amount and then pays it must keep the first
    // result.
    for (const StarPpc& star : starPpcs)
        if (star.num == numStar) return star.Range();
    return engine::Random::Range(0.01f, 0.5f);
}

RewardGood PpcProperties::GetGoodReward(int index) const {
    for (const RewardGood& good : rewardGoods)
        if (good.num == index) return good;
    return {0, 5, 50};
}

std::vector<Exchange>& PpcProperties::getExchanges() {
    // The default list has 8 items, so later calls return it unchanged. The call that replaces a
    // shorter list invalidates references to its items.
    if (exchanges.size() > 7) return exchanges;
    exchanges.clear();
    for (int num = 1; num <= 8; ++num) exchanges.push_back({num, 100, PpcManager::Instance().exchangePpcBaseCoins, {}});
    return exchanges;
}

void PpcProperties::createExchangeNew() {
    exchangeNews.clear();
    // Tier i = 2, for example, offers $400 for 200 videos; the five tiers run from $200 to $600.
    for (int i = 0; i < 5; ++i) exchangeNews.push_back({i, 200.0f + 100.0f * i, 100 + 50 * i, 3, {}});
}
