#pragma once
#include "Ppc/PPCCoinFrom.h"

#include <nlohmann/json.hpp>

#include <string>

// What the store knows of where the balances came from: credits since install by source,
// debits, refunds and rewarded videos watched. Kept beside the balances and committed with
// them, so a request can show whoever pays it how its balance was earned.
class BalanceEvidence {
public:
    // Called by every balance change: a positive amount is a credit of its source (a refund when
    // it comes through Exchange), a negative one a debit. Cash in dollars, coins whole.
    static void RecordCash(float amount, PPCCoinFrom from);
    static void RecordCoins(long long amount, PPCCoinFrom from);
    // A rewarded video that closed with its reward.
    static void VideoWatched();

    // {"since", "credits": {"cash": {source: dollars}, "coins": {source: n}}, "debits": {...},
    //  "refunds": {...}, "videosWatched", "videoRequests", "balance"}, as the store stands now.
    static nlohmann::ordered_json Json();
};
