/*
 * Holds a duration as one signed 64-bit tick count, from which parts and totals are computed on
 * demand. Comparison works on that count alone.
 */
#pragma once
#include <compare>
#include <cstdint>

// A signed length of time in ticks of 100 ns. Parts (Days, Hours, ...) are truncated toward
// zero and carry the span's sign; totals are fractional.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // The cast drops what is left below one tick; the product must fit in int64_t.
    static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(int64_t(s * double(TicksPerSecond))); }
    // Beyond INT64_MAX / 10000 in size, ms overflows the multiplication, so callers with unbounded
    // input clamp it first.
    static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms * TicksPerMillisecond); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return int(ticks_ / TicksPerDay); }
    // Division and remainder both truncate toward zero: 25.5 hours give Days 1, Hours 1, Minutes
    // 30, and -90 minutes give Hours -1, Minutes -30, while TotalHours is -1.5.
    constexpr int Hours() const { return int(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(ticks_ / TicksPerSecond % 60); }
    constexpr double TotalDays() const { return double(ticks_) / double(TicksPerDay); }
    constexpr double TotalHours() const { return double(ticks_) / double(TicksPerHour); }
    constexpr double TotalMinutes() const { return double(ticks_) / double(TicksPerMinute); }
    constexpr double TotalSeconds() const { return double(ticks_) / double(TicksPerSecond); }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};
