#pragma once
#include <optional>
#include <string>

// A redemption as whoever pays it must read it: the feedback record's ten members first, as
// every service of the game reads them, then what to pay, to whom and on what evidence
// (docs/feedback-record.md).
struct RedemptionRecord {
    static constexpr const char* kDebugPanelOpenedKey = "k_gm_opened"; // 1 once the debug panel was shown

    std::string requestId;
    bool cash = true;     // a cash tier, else a gift card
    int tier = -1;        // cash: the tier's index
    float dollars = 0;    // cash: the tier's amount
    std::string channel;  // gift card: its channel
    int coins = 0;        // gift card: its coin price
    std::string requestedAt; // local "yyyy/MM/dd HH:mm:ss", as the request list stores it

    // The JSON text to post; none when a text in it is not valid UTF-8 (nothing is then stored).
    std::optional<std::string> Body(const std::string& email) const;

    // "2024-03-01T10:00:00+01:00": the local stamp with this machine's offset from UTC.
    static std::string WithUtcOffset(const std::string& localStamp);
};
