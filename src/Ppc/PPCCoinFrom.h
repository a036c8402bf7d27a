#pragma once
#include <string>

// Where a credit or debit came from. The names are written into the ledger file and
// redemption records, so names and values never change.
enum class PPCCoinFrom {
    Daily = 0,
    BonusSpin = 1,
    MenuComplete = 2,
    RewardContinuousConsumption = 3,
    TreasureBox = 4,
    GoodReward = 5,
    ShopVideo = 6,
    Exchange = 7,
    GM = 8,
    GameFlash = 9,
    ChestBox = 10,
    ExchangbeBox = 11,
    ProgressBar = 12,
};

// The member name; a value outside the enumeration prints as its number.
std::string ToString(PPCCoinFrom from);
