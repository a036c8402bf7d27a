#pragma once
#include "VelarixNS/BillingRecords.h"

#include <string>
#include <vector>

namespace VelarixNS {

// The last values the plugin sent, and which of them still wait for a client listener.
struct ClientData {
    bool stuffTurn = false;
    std::string inviteCode;
    std::vector<BillingItemDetails> iapItemDetailsList;
    std::vector<BillingIapUnconsumedItem> iapUnconsumedIapItems;
    std::vector<BillingItemDetails> subItemDetailsList;
    std::vector<BillingSubscriptionItem> subSubscriptionItems;

    bool needCallStuffTurn = false;
    bool needCallInviteCode = false;
    bool iapItemDetailsListNeedInitCall = false;
    bool iapUnconsumedIapItemsNeedInitCall = false;
    bool subItemDetailsListNeedInitCall = false;
    bool subSubscriptionItemsNeedInitCall = false;
};

} // namespace VelarixNS
