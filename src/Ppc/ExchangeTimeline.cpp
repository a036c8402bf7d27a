#include "Ppc/ExchangeTimeline.h"

#include "Ppc/PpcManager.h"
#include "Ppc/util/UIUtil.h"

ExchangeTimeline::Evaluation ExchangeTimeline::Evaluate(const std::string& recordTime) {
    auto& ppc = PpcManager::Instance();
    Evaluation e;
    e.days = UIUtil::getOffDaysCurTimeToFromTime(recordTime);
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
