#pragma once
#include "Ppc/util/TimeSpan.h"
#include "engine/DateTime.h"
#include "engine/Sprite.h"

#include <optional>
#include <string>

// Date texts, day differences and countdown texts, all in local time from the engine clock.
// Dates are written "yyyy/MM/dd" and "yyyy/MM/dd HH:mm:ss" whatever the device's culture, so
// that every stored text reads back. Reading a text that is not a date throws std::invalid_argument.
class UIUtil {
public:
    static std::string getCurDay();
    static std::string getCurTime();
    static std::string getCurTime(int addDays);
    static std::string getAddDaysByBefTime(const std::string& oldTime, int addDays);
    static std::string getCutTime();

    // Whole days from oldTime to now, truncated toward zero.
    static int getOffDaysCurTimeToFromTime(const std::string& oldTime);
    // Days from now to oldTime, rounded up.
    static int getOffDaysFromTim(const std::string& oldTime);
    // Time left until oldTime.
    static TimeSpan getOffHMSCurTimeToFromTime(const std::string& oldTime);
    // "h:m:s" of the span, hours not wrapped at a day.
    static std::string getOffHMSCurTimeToFromTime(TimeSpan ts);
    static std::string fillZero(int64_t time);
    // The countdown has reached zero: hours and minutes 0, seconds 0 or less (days not looked at).
    static bool checkOverZero(TimeSpan ts);
    static bool checkOverDay(const std::string& targTime);
    static std::string TimeToHhMmSs(int result);
    static std::string TimeToHhMmSsMs(int result);

    // Reads a date text as the general parser does: day text, stamp text or "yyyy/MM/dd HH:mm".
    static engine::DateTime ParseDate(const std::string& text);
    // A stored time, or none with an error line naming `what` (the row is then shown unreadable).
    static std::optional<engine::DateTime> ReadStoredTime(const std::string& text, const std::string& what);

    // The payout address pattern: the whole input matches it, case-sensitive. Word and digit
    // classes take letters and digits of any script; input that is not UTF-8 fails. Its time
    // grows with the length alone.
    static bool IsEmail(const std::string& inputData);
    // What a mailbox takes beyond the pattern, in UTF-8 octets as the mail standard counts: the
    // whole address, the part before the at sign, and no quoted local part (the pattern lets one
    // hold spaces, commas, angle brackets or direction marks). Judged in this order.
    static constexpr size_t kEmailMaxOctets = 254;
    static constexpr size_t kEmailLocalMaxOctets = 64;
    enum class MailboxFault { None, TooLong, LocalTooLong, Quoted };
    static MailboxFault EmailMailboxFault(const std::string& inputData);
    // The address pattern as first written, whose backtracking runs into the matcher's step
    // limit (a fifth of a second) on some inputs of 70 bytes: what IsEmail must answer alike
    // on short inputs. None when the matcher gave up.
    static std::optional<bool> MatchesFirstEmailPattern(const std::string& inputData);

    // A packaged picture by resource path ("Exchange/amazon"); none, with a log line, when it
    // cannot be loaded.
    static engine::SpritePtr LoadSourceSprite(const std::string& path);
};
