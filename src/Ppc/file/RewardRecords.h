#pragma once
#include <optional>
#include <string>

// The value records of the reward configuration. Cash ("ppc", "dollor") is in dollars,
// coins are whole.

enum class CoinPpcStyle { COIN = 0, PPC = 1 };

std::string ToString(CoinPpcStyle style);

// Stars 1..3 of a stage end: cash drawn in [min, max].
struct StarPpc {
    int num = 0;
    float min = 0;
    float max = 0;
    float Range() const; // a draw in [min, max], not rounded
    bool operator==(const StarPpc&) const = default;
};

// Sign-in day num (1..7): coin coins when style is COIN, ppc dollars when PPC.
struct DailyPpc {
    int num = 0;
    int coin = 0;
    float ppc = 0;
    CoinPpcStyle style = CoinPpcStyle::COIN;
    bool operator==(const DailyPpc&) const = default;
};

// Treasure-box grade num pays dollor.
struct TreasureBox {
    int num = 0;
    float dollor = 0;
    bool operator==(const TreasureBox&) const = default;
};

struct RewardGood {
    int num = 0;
    float min = 0;
    float max = 0;
    bool operator==(const RewardGood&) const = default;
};

// Wheel cell num (1..8) shows and pays bvalue, coins or dollars by style.
struct BonusSpin {
    int num = 0;
    float bvalue = 0;
    CoinPpcStyle style = CoinPpcStyle::COIN;
    float probability = 0; // kept from the document; the wheel does not weigh by it
    bool operator==(const BonusSpin&) const = default;
};

// A cash redemption tier.
struct ExchangeNew {
    int index = 0;
    float dollor = 0;
    int videoNum = 0;   // rewarded videos the tier asks for after it is requested
    int downDayNum = 0;
    std::optional<std::string> recordTime;
    bool operator==(const ExchangeNew&) const = default;
};

// A redemption item of the catalogue.
struct Exchange {
    int num = 0;
    float dollor = 0;
    int coin = 0;
    std::optional<std::string> type; // the document never sets it
    bool operator==(const Exchange&) const = default;
};

// A balance in [curPpcMin, curPpcMax) pays a draw in [outPpcMin, outPpcMax].
struct LadderRule {
    float curPpcMin = 0;
    float curPpcMax = 0;
    float outPpcMin = 0;
    float outPpcMax = 0;
    int video = 0;       // 1: the payout asks for a rewarded video
    float resultPpc = 0; // the drawn payout; 0 in the configured rules

    // Draws resultPpc in [outPpcMin, outPpcMax], rounded to cents.
    void createPpc();
    bool checkInRule(float ppc) const { return curPpcMin <= ppc && ppc < curPpcMax; }
    bool operator==(const LadderRule&) const = default;
};
