#include "Ppc/ExchangeTimeline.h"

#include "Ppc/PpcManager.h"
#include "Ppc/util/UIUtil.h"

std::optional<ExchangeTimeline::Evaluation> ExchangeTimeline::Evaluate(const std::string& recordTime, bool delivered) {
    if (!UIUtil::ReadStoredTime(recordTime, "request time")) return std::nullopt;
    auto& ppc = PpcManager::Instance();
    Evaluation e;
    e.days = UIUtil::getOffDaysCurTimeToFromTime(recordTime);
    e.delivered = delivered;
    if (!delivered) return e;
    bool past = UIUtil::checkOverDay(recordTime);
    int total = ppc.getExchangNewStatusTotalDays();
    int processing = ppc.ExchangNewStatusProcessingDay;
    if (e.days > total || (e.days == total && past)) {
        e.status = Succeed;
    } else if (e.days > processing || (e.days == processing && past)) {
        e.status = Pending;
        e.target = UIUtil::getAddDaysByBefTime(recordTime, total);
    } else {
        e.status = Processing;
        e.target = UIUtil::getAddDaysByBefTime(recordTime, ppc.getAddDayByStatus(Processing));
    }
    return e;
}

const char* ExchangeTimeline::Name(int status) {
    return status == Succeed ? "Succeed" : status == Pending ? "Pending" : "Processing";
}

std::string ExchangeTimeline::CountdownText(TimeSpan remaining) {
    if (remaining.Ticks() > kLongestCountdownDays * TimeSpan::TicksPerDay) return "99+ days";
    return UIUtil::getOffHMSCurTimeToFromTime(remaining);
}
