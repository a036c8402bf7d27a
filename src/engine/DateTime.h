#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A local civil date and time with millisecond precision and no time zone.
// Texts use one fixed culture: "yyyy/MM/dd HH:mm:ss", so what is written reads back.
class DateTime {
public:
    DateTime() = default;
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime FromMilliseconds(int64_t msSinceEpoch) { DateTime d; d.ms_ = msSinceEpoch; return d; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const; // 0 = Sunday

    DateTime Date() const; // midnight of the same day
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const;
    int64_t Milliseconds() const { return ms_; }
    // Whole days since 1970-01-01 of this date (negative before it).
    int64_t DayNumber() const;

    // Patterns: yyyy MM dd HH mm ss fff and literal characters.
    std::string Format(const std::string& pattern) const;
    // The default date-time text and the short date text of the fixed culture.
    std::string ToString() const { return Format("yyyy/MM/dd HH:mm:ss"); }
    std::string ToShortDateString() const { return Format("yyyy/MM/dd"); }

    // Reads "yyyy/MM/dd", "yyyy/MM/dd HH:mm" or "yyyy/MM/dd HH:mm:ss" ("-" also accepted
    // between the date fields), with surrounding white space. Nothing else.
    static std::optional<DateTime> Parse(const std::string& text);

    auto operator<=>(const DateTime&) const = default;

private:
    int64_t ms_ = 0; // since 1970-01-01 00:00:00 local
};

// The local wall clock. Real by default; a test or a headless run sets it and moves it.
class Clock {
public:
    static DateTime Now();
    static void Set(DateTime now);         // switches to the fake clock
    static void Advance(double seconds);   // fake clock only
    static void UseSystem();
    static bool IsFake();
};

} // namespace engine
