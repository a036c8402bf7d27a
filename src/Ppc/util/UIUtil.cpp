/*
 * Turns clock readings and stored date texts into differences, countdowns and display strings.
 * Spans between dates are taken by between, which limits their length, and fixed-pattern dates go
 * out through written, which limits the year. Unreadable text has two treatments: ParseDate
 * throws, while ReadStoredTime logs and returns nothing, for callers that must carry on.
 */
#include "Ppc/util/UIUtil.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

using engine::Clock;
using engine::DateTime;
using engine::Log;

namespace {
const char* const kDayPattern = "yyyy/MM/dd";
const char* const kStampPattern = "yyyy/MM/dd HH:mm:ss";

// The span from one date to another, held at the widest a span can hold rather than
// wrapping: a clock set centuries away gives a long countdown, not a wrong one.
TimeSpan between(DateTime from, DateTime to) {
    // The most milliseconds that still fit once multiplied into ticks, about 10.7 million days.
    constexpr int64_t limit = INT64_MAX / TimeSpan::TicksPerMillisecond;
    int64_t ms = 0;
    // After an overflow ms holds a wrapped value, so the sign comes from comparing the dates. The
    // clamp below catches differences that fit in 64 bits as milliseconds but not as ticks.
    if (__builtin_sub_overflow(to.Milliseconds(), from.Milliseconds(), &ms)) ms = to > from ? limit : -limit;
    return TimeSpan::FromMilliseconds(std::clamp(ms, -limit, limit));
}

// Dates written are always ones the parser reads back: four-digit years only.
std::string written(DateTime date, const char* pattern) {
    static const DateTime first = DateTime::FromCivil(1, 1, 1), last = DateTime::FromCivil(9999, 12, 31, 23, 59, 59);
    // A date pushed past the year 9999 by added days is written as the last second of 9999.
    return std::clamp(date, first, last).Format(pattern);
}

// At least two digits, the sign in front: -5 -> "-05".
std::string twoDigits(int value) {
    // Callers pass quotients and remainders by 60 or 3600, so std::abs never meets INT_MIN, which
    // it cannot negate.
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return value < 0 ? "-" + digits : digits;
}
} // namespace

DateTime UIUtil::ParseDate(const std::string& text) {
    auto date = DateTime::Parse(text);
    if (!date) throw std::invalid_argument("UIUtil: \"" + text + "\" is not a date (yyyy/MM/dd HH:mm:ss)");
    return *date;
}

std::optional<DateTime> UIUtil::ReadStoredTime(const std::string& text, const std::string& what) {
    auto date = DateTime::Parse(text);
    if (!date) Log::Error("UIUtil " + what + ": \"" + Log::Shortened(text, 64) + "\" is not a time (yyyy/MM/dd HH:mm:ss); shown as unreadable");
    return date;
}

std::string UIUtil::getCurDay() { return written(Clock::Now(), kDayPattern); }
std::string UIUtil::getCurTime() { return written(Clock::Now(), kStampPattern); }
std::string UIUtil::getCurTime(int addDays) { return written(Clock::Now().AddDays(addDays), kStampPattern); }

std::string UIUtil::getAddDaysByBefTime(const std::string& oldTime, int addDays) {
    return written(ParseDate(oldTime).AddDays(addDays), kStampPattern);
}

std::string UIUtil::getCutTime() { return Clock::Now().ToString(); }

int UIUtil::getOffDaysCurTimeToFromTime(const std::string& oldTime) {
    DateTime last = ParseDate(oldTime);
    DateTime now = Clock::Now();
    TimeSpan span = between(last, now);
    // 47 hours since oldTime give 1, and an oldTime 12 hours ahead gives 0.
    int days = span.Days();
    Log::Debug("totalDays:" + std::to_string(days) + ",oldTime:" + oldTime + ", lastDateTime:" + last.ToString() +
               ", curDateTime:" + now.ToString() + ", timeSpan:" + getOffHMSCurTimeToFromTime(span));
    return days;
}

int UIUtil::getOffDaysFromTim(const std::string& oldTime) {
    // With 1.2 days left this gives 2; half a day after oldTime it gives 0, and a day and a half
    // after it -1.
    return int(std::ceil(between(Clock::Now(), ParseDate(oldTime)).TotalDays())); // at most 10.7 million
}

TimeSpan UIUtil::getOffHMSCurTimeToFromTime(const std::string& oldTime) {
    // Negative once oldTime has passed.
    return between(Clock::Now(), ParseDate(oldTime));
}

std::string UIUtil::getOffHMSCurTimeToFromTime(TimeSpan ts) {
    // Whole units counted in ticks: an int of seconds would overflow past 68 years.
    int64_t h = ts.Ticks() / TimeSpan::TicksPerHour;
    // Minutes are counted over the whole span and the hours then taken off: 93784 s give h 26,
    // wholeMinutes 1563, m 1563 - 1560 = 3 and s 93784 - 93780 = 4, so "26:03:04".
    int64_t wholeMinutes = ts.Ticks() / TimeSpan::TicksPerMinute;
    int64_t m = wholeMinutes - 60 * h;
    int64_t s = ts.Ticks() / TimeSpan::TicksPerSecond - 60 * wholeMinutes;
    return fillZero(h) + ":" + fillZero(m) + ":" + fillZero(s);
}

std::string UIUtil::fillZero(int64_t time) { return time <= 9 ? std::string("0").append(std::to_string(time)) : std::to_string(time); }

// Parts are truncated, so with 0.4 s left the countdown already counts as over.
bool UIUtil::checkOverZero(TimeSpan ts) { return ts.Hours() == 0 && ts.Minutes() == 0 && ts.Seconds() <= 0; }

bool UIUtil::checkOverDay(const std::string& targTime) {
    std::string now = getCurTime();
    // now has been through text and so holds whole seconds; a target equal to it is not over yet.
    bool over = ParseDate(now) > ParseDate(targTime);
    Log::Debug("checkOverDay targTime:" + targTime + ", getCurTime:" + now + " over:" + (over ? "True" : "False"));
    return over;
}

std::string UIUtil::TimeToHhMmSs(int result) {
    // 3725 gives "01:02:05"; hours may take more than two digits, as 360000 gives "100:00:00".
    return twoDigits(result / 3600) + ":" + twoDigits(result % 3600 / 60) + ":" + twoDigits(result % 60);
}

// The input is in whole seconds, so the millisecond part is constant.
std::string UIUtil::TimeToHhMmSsMs(int result) { return TimeToHhMmSs(result) + ".000"; }

engine::SpritePtr UIUtil::LoadSourceSprite(const std::string& path) {
    std::string error;
    engine::SpritePtr sprite = engine::Resources::LoadSprite(path, error);
    if (!sprite) Log::Error("LoadSourceSprite " + path + ", err " + error);
    return sprite;
}
