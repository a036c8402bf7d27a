#include "configcheck/ConfigReads.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Format.h"
#include "engine/Random.h"

#include <algorithm>

std::map<std::string, std::string> GameReads(PpcProperties& m) {
    using engine::Format::Shortest;
    std::map<std::string, std::string> reads;
    // The calendar pays the value its style names (DailyReward).
    for (int d = 1; d <= 7; ++d) {
        DailyPpc r = m.GetDailyPpc(d);
        reads["day " + std::to_string(d) + " pays"] =
            r.style == CoinPpcStyle::PPC ? "$" + Shortest(r.ppc) : std::to_string(r.coin) + " coins";
    }
    // The wheel shows and pays a cell's value, coins or cash by the cell's place (BonusSpin).
    for (int c = 1; c <= 8; ++c) reads["wheel cell " + std::to_string(c) + " pays"] = Shortest(m.GetBonusSpin(c).bvalue);
    // A treasure box is asked for at the stage reached; the grades the document answers are read
    // here (beyond them the game draws and remembers its own, which no document changes).
    int top = 0;
    for (const TreasureBox& b : m.treasureBoxes)
        if (b.num != 1000) top = std::max(top, b.num);
    for (int g = 0; g <= std::min(top, 100000); ++g) {
        TreasureBox b = m.GetTreasureBoxDollor(g);
        reads["treasure box at stage " + std::to_string(g)] = std::to_string(b.num) + ": $" + Shortest(b.dollor);
    }
    // The merge ladder, from one seed for both models: the same bounds draw the same cash.
    for (float balance : {0.f, 3.f, 5.f, 20.f, 50.f, 51.f, 100.f, 150.f, 199.f, 250.f, 1000.f}) {
        engine::Random::Seed(7);
        LadderRule r = m.getLadderRule(balance);
        reads["merge at $" + Shortest(balance)] = Shortest(r.outPpcMin) + "~" + Shortest(r.outPpcMax) + " video " +
                                                  std::to_string(r.video) + " draws " + Shortest(r.resultPpc);
    }
    // The gift cards: how many and which channels; their texts and price are fixed by the game.
    std::string cards;
    for (const Exchange& e : m.getExchanges()) cards += std::to_string(e.num) + " ";
    reads["gift cards"] = cards;
    reads["chest countdown"] = std::to_string(m.chestBoxGapTime);
    reads["exchange box countdown"] = std::to_string(m.chestExchangeBoxGapTime);
    reads["white bag"] = m.whiteBag ? "on" : "off";
    return reads;
}
