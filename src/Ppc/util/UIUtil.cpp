#include "Ppc/util/UIUtil.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

using engine::Clock;
using engine::DateTime;
using engine::Log;

namespace {
const char* const kDayPattern = "yyyy/MM/dd";
const char* const kStampPattern = "yyyy/MM/dd HH:mm:ss";

TimeSpan between(DateTime from, DateTime to) {
    return TimeSpan::FromMilliseconds(to.Milliseconds() - from.Milliseconds());
}

// At least two digits, the sign in front: -5 -> "-05".
std::string twoDigits(int value) {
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

std::string UIUtil::getCurDay() { return Clock::Now().Format(kDayPattern); }
std::string UIUtil::getCurTime() { return Clock::Now().Format(kStampPattern); }
std::string UIUtil::getCurTime(int addDays) { return Clock::Now().AddDays(addDays).Format(kStampPattern); }

std::string UIUtil::getAddDaysByBefTime(const std::string& oldTime, int addDays) {
    return ParseDate(oldTime).AddDays(addDays).Format(kStampPattern);
}

std::string UIUtil::getCutTime() { return Clock::Now().ToString(); }

int UIUtil::getOffDaysCurTimeToFromTime(const std::string& oldTime) {
    DateTime last = ParseDate(oldTime);
    DateTime now = Clock::Now();
    TimeSpan span = between(last, now);
    int days = span.Days();
    Log::Debug("totalDays:" + std::to_string(days) + ",oldTime:" + oldTime + ", lastDateTime:" + last.ToString() +
               ", curDateTime:" + now.ToString() + ", timeSpan:" + getOffHMSCurTimeToFromTime(span));
    return days;
}

int UIUtil::getOffDaysFromTim(const std::string& oldTime) {
    return int(std::ceil(between(Clock::Now(), ParseDate(oldTime)).TotalDays()));
}

TimeSpan UIUtil::getOffHMSCurTimeToFromTime(const std::string& oldTime) {
    return between(Clock::Now(), ParseDate(oldTime));
}

std::string UIUtil::getOffHMSCurTimeToFromTime(TimeSpan ts) {
    int h = int(ts.TotalHours());
    int wholeMinutes = int(ts.TotalMinutes());
    int m = wholeMinutes - 60 * h;
    int s = int(ts.TotalSeconds()) - 60 * wholeMinutes;
    return fillZero(h) + ":" + fillZero(m) + ":" + fillZero(s);
}

std::string UIUtil::fillZero(int time) { return time <= 9 ? "0" + std::to_string(time) : std::to_string(time); }

bool UIUtil::checkOverZero(TimeSpan ts) { return ts.Hours() == 0 && ts.Minutes() == 0 && ts.Seconds() <= 0; }

bool UIUtil::checkOverDay(const std::string& targTime) {
    std::string now = getCurTime();
    bool over = ParseDate(now) > ParseDate(targTime);
    Log::Debug("checkOverDay targTime:" + targTime + ", getCurTime:" + now + " over:" + (over ? "True" : "False"));
    return over;
}

std::string UIUtil::TimeToHhMmSs(int result) {
    return twoDigits(result / 3600) + ":" + twoDigits(result % 3600 / 60) + ":" + twoDigits(result % 60);
}

std::string UIUtil::TimeToHhMmSsMs(int result) { return TimeToHhMmSs(result) + ".000"; }

engine::SpritePtr UIUtil::LoadSourceSprite(const std::string& path) {
    std::string error;
    engine::SpritePtr sprite = engine::Resources::LoadSprite(path, error);
    if (!sprite) Log::Error("LoadSourceSprite " + path + ", err " + error);
    return sprite;
}
