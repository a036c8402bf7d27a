#include "app/ConfigCheck.h"

#include "Ppc/file/PpcProperties.h"
#include "Ppc/download/WWWDownloadItem.h"
#include "engine/BoundedFile.h"
#include "engine/Format.h"

#include <nlohmann/json.hpp>

#include <ostream>

using nlohmann::ordered_json;

namespace {

// Floats as the game prints them (6.6, not 6.599999904632568).
ordered_json number(float value) { return std::stod(engine::Format::Shortest(value)); }

ordered_json optionalText(const std::optional<std::string>& text) { return text ? ordered_json(*text) : ordered_json(); }

ordered_json toJson(const StarPpc& r) { return {{"num", r.num}, {"min", number(r.min)}, {"max", number(r.max)}}; }
ordered_json toJson(const DailyPpc& r) {
    return {{"num", r.num}, {"coin", r.coin}, {"ppc", number(r.ppc)}, {"style", ToString(r.style)}};
}
ordered_json toJson(const TreasureBox& r) { return {{"num", r.num}, {"dollor", number(r.dollor)}}; }
ordered_json toJson(const RewardGood& r) { return {{"num", r.num}, {"min", number(r.min)}, {"max", number(r.max)}}; }
ordered_json toJson(const BonusSpin& r) {
    return {{"num", r.num}, {"bvalue", number(r.bvalue)}, {"style", ToString(r.style)},
            {"probability", number(r.probability)}};
}
ordered_json toJson(const ExchangeNew& r) {
    return {{"index", r.index}, {"dollor", number(r.dollor)}, {"videoNum", r.videoNum},
            {"downDayNum", r.downDayNum}, {"recordTime", optionalText(r.recordTime)}};
}
ordered_json toJson(const Exchange& r) {
    return {{"num", r.num}, {"dollor", number(r.dollor)}, {"coin", r.coin}, {"type", optionalText(r.type)}};
}
ordered_json toJson(const LadderRule& r) {
    return {{"curPpcMin", number(r.curPpcMin)}, {"curPpcMax", number(r.curPpcMax)},
            {"outPpcMin", number(r.outPpcMin)}, {"outPpcMax", number(r.outPpcMax)},
            {"video", r.video},                 {"resultPpc", number(r.resultPpc)}};
}

template <typename T>
ordered_json list(const std::vector<T>& records) {
    ordered_json out = ordered_json::array();
    for (const T& r : records) out.push_back(toJson(r));
    return out;
}

} // namespace

std::string ConfigModelJson(const PpcProperties& m) {
    ordered_json out = ordered_json::object();
    out["starPpcs"] = list(m.starPpcs);
    out["dailyPpcs"] = list(m.dailyPpcs);
    out["treasureBoxes"] = list(m.treasureBoxes);
    out["bonusSpins"] = list(m.bonusSpins);
    out["rewardGoods"] = list(m.rewardGoods);
    out["exchanges"] = list(m.exchanges);
    out["rules"] = list(m.rules);
    out["whiteBag"] = m.whiteBag;
    out["chestBoxGapTime"] = m.chestBoxGapTime;
    out["chestExchangeBoxGapTime"] = m.chestExchangeBoxGapTime;
    out["isParseConfigFinish"] = m.isParseConfigFinish;
    out["KEY_TREASURE_BOX"] = m.KEY_TREASURE_BOX;
    out["CONFIG_FILE"] = m.CONFIG_FILE;
    out["isUseVideoNum"] = m.isUseVideoNum;
    out["exchangeNews"] = list(m.exchangeNews);
    out["BonusSpinDayTimes"] = m.BonusSpinDayTimes;
    return out.dump(2);
}

int RunConfigCheck(const std::string& path, std::ostream& out, std::ostream& err) {
    PpcProperties model;
    std::optional<ConfigParseError> error;
    std::string readError;
    if (auto text = engine::ReadBoundedFile(path, WWWDownloadItem::kMaxBytes, readError)) {
        error = model.parseConfigXml(*text);
    } else {
        error = ConfigParseError{readError, path};
    }
    model.isParseConfigFinish = true; // the game's load ends the same way, clean or not
    out << ConfigModelJson(model) << std::endl;
    if (error) {
        err << "hexmerge: " << path << ": parseConfigXml Err:" << error->what() << "\n";
        return 1;
    }
    return 0;
}
