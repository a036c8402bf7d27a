// Billing lists of the plugin: a JSON array of JSON texts of records.
#include "FuzzTarget.h"

#include "VelarixNS/BillingRecords.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = FuzzText(data, size);
    // Decoding may refuse a text with an exception; it must do nothing worse.
    try {
        VelarixNS::DecodeBillingItemDetails(text);
    } catch (const std::exception&) {
    }
    try {
        VelarixNS::DecodeBillingIapUnconsumedItems(text);
    } catch (const std::exception&) {
    }
    try {
        VelarixNS::DecodeBillingSubscriptionItems(text);
    } catch (const std::exception&) {
    }
    return 0;
}
