#pragma once
#include <string>
#include <vector>

namespace VelarixNS {

struct BillingItemDetails {
    std::string id;
    std::string type;
    std::string price;
    std::string originalPrice;
};

struct BillingIapUnconsumedItem {
    std::string id;
    std::string orderId;
};

struct BillingSubscriptionItem {
    std::string id;
    float expireTime = 0;
};

// The plugin sends a billing list as a JSON array of strings, each the JSON text of one
// record. These throw std::exception with a readable message when the text does not decode.
std::vector<BillingItemDetails> DecodeBillingItemDetails(const std::string& args);
std::vector<BillingIapUnconsumedItem> DecodeBillingIapUnconsumedItems(const std::string& args);
std::vector<BillingSubscriptionItem> DecodeBillingSubscriptionItems(const std::string& args);

} // namespace VelarixNS
