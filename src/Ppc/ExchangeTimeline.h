#pragma once
#include "Ppc/util/TimeSpan.h"

#include <optional>
#include <string>

// The status of a requested cash tier by whole days elapsed on the local clock since its record
// time: Processing on days 0 to 2, Pending on days 3 to 7, Succeed from day 8, once the service
// has taken the request. Until then it stays Processing with nothing to count down: days alone
// cannot make a request nobody received succeed. The game pays nothing itself.
class ExchangeTimeline {
public:
    static constexpr int Processing = 1, Pending = 2, Succeed = 3;

    struct Evaluation {
        int status = Processing;
        std::string target; // when the next status begins ("yyyy/MM/dd HH:mm:ss"); empty once Succeed
        int days = 0;       // whole days since the record time
        bool delivered = true; // false: the service has not taken the request yet
    };
    // None, with an error line, for a record time that is not a stamp: its row shows it unreadable.
    // `delivered` false: Processing, with no target.
    static std::optional<Evaluation> Evaluate(const std::string& recordTime, bool delivered = true);
    // The countdown as the cards show it: hours:minutes:seconds, or "99+ days" beyond 99 days.
    static std::string CountdownText(TimeSpan remaining);
    static constexpr int kLongestCountdownDays = 99;
    // The player's word for a status: "Processing", "Pending" or "Succeed".
    static const char* Name(int status);
    static constexpr const char* kUnreadable = "Unreadable";

    // The countdown to `remaining` has run out. The whole span counts, days included, so a
    // multi-day countdown does not end at a whole-day mark, a deadline is met once, and a tick
    // that comes late (the game was in the background) still ends it.
    static bool CountdownOver(TimeSpan remaining) { return remaining.Ticks() <= 0; }
};
