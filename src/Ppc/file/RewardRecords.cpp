/*
 * Names reward styles and draws cash; a ladder rule keeps its draw in itself.
 */
#include "Ppc/file/RewardRecords.h"

#include "engine/Format.h"
#include "engine/Random.h"

std::string ToString(CoinPpcStyle style) {
    switch (style) {
    case CoinPpcStyle::COIN: return "COIN";
    case CoinPpcStyle::PPC: return "PPC";
    }
    // A value outside the enum prints as its number.
    return std::to_string(int(style));
}

float StarPpc::Range() const { return engine::Random::Range(min, max); }

void LadderRule::createPpc() { resultPpc = engine::Format::RoundToCents(engine::Random::Range(outPpcMin, outPpcMax)); }
