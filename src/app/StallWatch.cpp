/*
 * Compares a snapshot of stage, cash, coins and open popups with the last one that differed, and
 * reports a stall once that much time has passed without a change.
 */
#include "app/StallWatch.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "engine/Format.h"

#include <cmath>

StallWatch::Mark StallWatch::read() {
    auto& ppc = PpcManager::Instance();
    Mark m;
    m.stage = ppc.getTotelLevel();
    // Rounded to whole cents so snapshots compare as integers: 1.25 becomes 125.
    m.cents = std::lround(double(ppc.getPPC()) * 100);
    m.coins = ppc.GetTotalGems();
    m.popups = MainControll::mainControll ? MainControll::mainControll->panels.Count() : -1;
    return m;
}

bool StallWatch::Update(double now) {
    Mark m = read();
    if (!started_ || !(m == last_)) {
        started_ = true;
        last_ = m;
        since_ = now;
        reported_ = false;
        return false;
    }
    // With a limit of 60 and the last change at 10, the first call at 70 or later returns true;
    // later calls stay false until something changes.
    if (reported_ || now - since_ < limit_) return false;
    reported_ = true;
    return true;
}

std::string StallWatch::Describe() const {
    Mark m = read();
    return "stage " + std::to_string(m.stage) + ", cash $" + engine::Format::TwoDecimals(float(m.cents) / 100) +
           ", coins " + std::to_string(m.coins) + ", popups " + std::to_string(m.popups);
}
