#pragma once
#include <string>

namespace testing_support {

// The balances the ledger file adds up to, folded the way the store adds them: cash is kept
// as a float and read back rounded to cents before each addition.
struct LedgerTotals {
    float cash = 0;
    long coins = 0;
    int lines = 0;
    double cashPaid = 0; // the cash amounts simply added up
};

// The ledger of the running game's data folder, or the one at `path`.
LedgerTotals ReadLedger();
LedgerTotals ReadLedger(const std::string& path);

} // namespace testing_support
