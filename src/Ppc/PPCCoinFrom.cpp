/*
 * Turns a coin source into its ledger name by using the enum value as an index: 7 gives
 * "Exchange", 13 gives "13".
 */
#include "Ppc/PPCCoinFrom.h"

std::string ToString(PPCCoinFrom from) {
    static const char* const names[] = {"Daily",    "BonusSpin",  "MenuComplete", "RewardContinuousConsumption",
                                        "TreasureBox", "GoodReward", "ShopVideo", "Exchange", "GM", "GameFlash",
                                        "ChestBox", "ExchangbeBox", "ProgressBar"};
    int v = static_cast<int>(from);
    return v >= 0 && v < 13 ? names[v] : std::to_string(v);
}
