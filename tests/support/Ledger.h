#pragma once

namespace testing_support {

// The balances the ledger file adds up to, folded the way the store adds them: cash is kept
// as a float and read back rounded to cents before each addition.
struct LedgerTotals {
    float cash = 0;
    long coins = 0;
    int lines = 0;
};

LedgerTotals ReadLedger();

} // namespace testing_support
