/*
 * Sums the ledger file's lines into cash and coin totals, told apart by a leading dollar sign.
 */
#include "support/Ledger.h"

#include "support/TestWorld.h"

#include "Ppc/file/FileManager.h"
#include "engine/Format.h"

#include <cmath>
#include <string>

namespace testing_support {

LedgerTotals ReadLedger() {
    LedgerTotals t;
    for (const std::string& line : ReadLines(FileManager::Instance().getFileLocalPath())) {
        // Without a bar, rfind gives npos and npos + 1 wraps to 0, so the whole line is the
        // amount.
        std::string amount = line.substr(line.rfind('|') + 1);
        ++t.lines;
        if (!amount.empty() && amount[0] == '$') t.cash = engine::Format::RoundToCents(t.cash) + std::stof(amount.substr(1));
        else t.coins += std::lround(std::stod(amount));
    }
    t.cash = engine::Format::RoundToCents(t.cash);
    return t;
}

} // namespace testing_support
