/*
 * Turns a single count of local milliseconds since 1970 into calendar fields and text and back,
 * and supplies the current time. Both directions go through a day number: FromCivil builds the
 * count from it, and the getters and Format split the count again. Parse checks its fields before
 * it calls FromCivil, which checks nothing itself. Clock reads the system time until Set switches
 * the shared state to a fake time, which then moves only through Set and Advance.
 */
#include "engine/DateTime.h"

#include "engine/ProcessReset.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Howard Hinnant's civil-date algorithms.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year and shifts no later
    // month. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 gives day 0.
    y -= m <= 2;
    // Division truncates towards zero, so the 399 makes negative years round down and keeps yoe
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index from March: 0 is March, 11 is February. With doy 306, mp is 1532 / 153 = 10, so
    // the day is 306 - 306 + 1 = 1 and the month 10 - 9 = January, which moves the year on by one
    // below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where plain division would round towards zero: -1 ms gives day -1, not day 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct ClockState {
    bool fake = false;
    DateTime now;
    double sinceSet = 0; // seconds advanced since Set: `now` is the set time plus these, rounded once
    DateTime setAt;
};
ClockState& clockState() {
    static ClockState s;
    return s;
}

} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    DateTime dt;
    dt.ms_ = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kMsPerDay +
             ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return dt;
}

int64_t DateTime::DayNumber() const { return floorDiv(ms_, kMsPerDay); }

int DateTime::Year() const { int y, m, d; civilFromDays(DayNumber(), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; civilFromDays(DayNumber(), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; civilFromDays(DayNumber(), y, m, d); return d; }
// Subtracting the start of the day leaves 0 to 86399999 even before 1970, so the time fields are
// never negative.
int DateTime::Hour() const { return static_cast<int>((ms_ - DayNumber() * kMsPerDay) / 3600000); }
int DateTime::Minute() const { return static_cast<int>((ms_ - DayNumber() * kMsPerDay) / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>((ms_ - DayNumber() * kMsPerDay) / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>((ms_ - DayNumber() * kMsPerDay) % 1000); }
int DateTime::DayOfWeek() const {
    int64_t w = (DayNumber() + 4) % 7; // 1970-01-01 was a Thursday
    // The remainder keeps the sign of a negative day: day -5 gives -1, which becomes 6, a
    // Saturday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

DateTime DateTime::Date() const { return FromMilliseconds(DayNumber() * kMsPerDay); }
DateTime DateTime::AddSeconds(double seconds) const {
    return FromMilliseconds(ms_ + static_cast<int64_t>(std::llround(seconds * 1000.0)));
}
DateTime DateTime::AddDays(int days) const { return FromMilliseconds(ms_ + days * kMsPerDay); }

std::string DateTime::Format(const std::string& pattern) const {
    int y, m, d;
    civilFromDays(DayNumber(), y, m, d);
    std::string out;
    char buf[16];
    for (size_t i = 0; i < pattern.size();) {
        auto starts = [&](const char* tok) { return pattern.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
        // Tokens are case-sensitive: MM is the month, mm the minute. A lone letter of a token is
        // copied as it stands.
        if (starts("yyyy")) { std::snprintf(buf, sizeof buf, "%04d", y); out += buf; i += 4; }
        else if (starts("MM")) { std::snprintf(buf, sizeof buf, "%02d", m); out += buf; i += 2; }
        else if (starts("dd")) { std::snprintf(buf, sizeof buf, "%02d", d); out += buf; i += 2; }
        else if (starts("HH")) { std::snprintf(buf, sizeof buf, "%02d", Hour()); out += buf; i += 2; }
        else if (starts("mm")) { std::snprintf(buf, sizeof buf, "%02d", Minute()); out += buf; i += 2; }
        else if (starts("ss")) { std::snprintf(buf, sizeof buf, "%02d", Second()); out += buf; i += 2; }
        else if (starts("fff")) { std::snprintf(buf, sizeof buf, "%03d", Millisecond()); out += buf; i += 3; }
        else { out += pattern[i]; ++i; }
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    size_t e = text.find_last_not_of(" \t\r\n");
    std::string t = text.substr(b, e - b + 1);

    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char s1 = 0, s2 = 0;
    int n = 0;
    // %n stores how many characters were read but is not counted in the result, hence 5. The
    // widths are upper limits, so "2024/1/5" is read too.
    if (std::sscanf(t.c_str(), "%4d%c%2d%c%2d%n", &y, &s1, &mo, &s2, &d, &n) != 5) return std::nullopt;
    if (s1 != s2 || (s1 != '/' && s1 != '-')) return std::nullopt;
    std::string rest = t.substr(static_cast<size_t>(n));
    if (!rest.empty()) {
        int n2 = 0;
        if (std::sscanf(rest.c_str(), " %2d:%2d%n", &h, &mi, &n2) != 2) return std::nullopt;
        rest = rest.substr(static_cast<size_t>(n2));
        if (!rest.empty()) {
            int n3 = 0;
            // The seconds must use up the rest of the text, so anything after them rejects the
            // whole.
            if (std::sscanf(rest.c_str(), ":%2d%n", &s, &n3) != 1 || static_cast<size_t>(n3) != rest.size())
                return std::nullopt;
        }
    }
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes kDays; February passes with 29 here and is settled by
    // the leap test below.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || s > 59 || h < 0 ||
        mi < 0 || s < 0)
        return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

namespace {
// The last moment a stamp of four-digit years can show: a clock that reaches it stops there, so
// that no text is written that its own reader refuses. (A test may set one beyond.)
DateTime latest(DateTime t, DateTime from) {
    static const DateTime last = DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 999);
    // Stops at the limit only when `from` is not already past it, so a clock set beyond year 9999
    // is not pulled back.
    return t.Milliseconds() > last.Milliseconds() && from.Milliseconds() <= last.Milliseconds() ? last : t;
}
} // namespace

DateTime Clock::Now() {
    auto& s = clockState();
    if (s.fake) return s.now;
    auto now = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    // localtime_r gives whole seconds only, so the milliseconds come from the system clock's own
    // count.
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    const DateTime wall = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                local.tm_min, local.tm_sec, ms);
    return latest(wall, DateTime::FromCivil(1, 1, 1));
}

void Clock::Set(DateTime now) {
    auto& s = clockState();
    s.fake = true;
    s.now = now;
    s.setAt = now;
    s.sinceSet = 0;
}

void Clock::Advance(double seconds) {
    auto& s = clockState();
    // Counted from the set time, not added step by step: 1/60 s rounded to 17 ms each frame
    // would run the clock 2 % fast.
    if (!s.fake) return;
    s.sinceSet += seconds;
    // Sixty steps of 1/60 s land on 1000 ms after setAt, where adding 17 ms a step would reach
    // 1020.
    s.now = latest(DateTime::FromMilliseconds(s.setAt.Milliseconds() + std::llround(s.sinceSet * 1000.0)), s.setAt);
}

// The old fake values may stay behind, since Set overwrites all of them.
void Clock::UseSystem() { clockState().fake = false; }
bool Clock::IsFake() { return clockState().fake; }

} // namespace engine

namespace {
// The callback works through clockState(), which builds its state on first use, so the order of
// static construction does not matter.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 7, [] {
    engine::Clock::UseSystem();
});
} // namespace
