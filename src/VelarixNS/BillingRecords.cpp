/*
 * Decodes the plugin's billing lists into records. Each public function hands decodeList the
 * converter for its record type; decodeList parses the outer array, then parses each element again
 * as a JSON text of its own, and the converter picks out the fields by name. Bad input leaves as
 * an exception.
 */
#include "VelarixNS/BillingRecords.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::json;

namespace VelarixNS {
namespace {

// A text field takes a JSON string as it is and a number or bool as its JSON text.
void readText(const json& record, const char* name, std::string& field) {
    auto it = record.find(name);
    // A missing or null member is no error: the field keeps the default its struct gave it.
    if (it == record.end() || it->is_null()) return;
    if (it->is_string()) field = it->get<std::string>();
    else if (it->is_number() || it->is_boolean()) field = it->dump();
    else throw std::runtime_error(std::string("member \"") + name + "\" is not a text");
}

void readFloat(const json& record, const char* name, float& field) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) return;
    if (it->is_number()) {
        field = it->get<float>();
        return;
    }
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        size_t used = 0;
        // stof stops at the first character it can't use and itself throws when there is no number
        // or it is out of range. Comparing used with the length rejects trailing text: "12.5" uses
        // 4 of 4 characters and passes, "12ab" uses 2 of 4 and falls through to the throw below.
        float value = std::stof(text, &used);
        if (used == text.size()) {
            field = value;
            return;
        }
    }
    throw std::runtime_error(std::string("member \"") + name + "\" is not a number");
}

BillingItemDetails toItemDetails(const json& r) {
    BillingItemDetails d;
    readText(r, "id", d.id);
    readText(r, "type", d.type);
    readText(r, "price", d.price);
    readText(r, "originalPrice", d.originalPrice);
    return d;
}

BillingIapUnconsumedItem toUnconsumed(const json& r) {
    BillingIapUnconsumedItem d;
    readText(r, "id", d.id);
    readText(r, "orderId", d.orderId);
    return d;
}

BillingSubscriptionItem toSubscription(const json& r) {
    BillingSubscriptionItem d;
    readText(r, "id", d.id);
    readFloat(r, "expireTime", d.expireTime);
    return d;
}

// The whole list or an exception: callers store nothing of a list that fails half way.
template <typename T, typename Convert>
std::vector<T> decodeList(const std::string& args, Convert convert) {
    json list = json::parse(args);
    if (!list.is_array()) throw std::runtime_error("the billing list is not a JSON array");
    std::vector<T> out;
    for (const json& element : list) {
        // Null elements, empty strings and texts that parse to null are skipped, so the result can
        // be shorter than the array; any other wrong type fails the whole list.
        if (element.is_null()) continue;
        if (!element.is_string()) throw std::runtime_error("a billing list element is not a JSON text");
        const std::string& text = element.get_ref<const std::string&>();
        if (text.empty()) continue;
        // The second parse: the element "{\"id\":\"a\"}" is a string in the outer array and
        // becomes an object only here.
        json record = json::parse(text);
        if (record.is_null()) continue;
        if (!record.is_object()) throw std::runtime_error("a billing record is not a JSON object");
        out.push_back(convert(record));
    }
    return out;
}

} // namespace

std::vector<BillingItemDetails> DecodeBillingItemDetails(const std::string& args) {
    return decodeList<BillingItemDetails>(args, toItemDetails);
}

std::vector<BillingIapUnconsumedItem> DecodeBillingIapUnconsumedItems(const std::string& args) {
    return decodeList<BillingIapUnconsumedItem>(args, toUnconsumed);
}

std::vector<BillingSubscriptionItem> DecodeBillingSubscriptionItems(const std::string& args) {
    return decodeList<BillingSubscriptionItem>(args, toSubscription);
}

} // namespace VelarixNS
