// What the lists show a player: the ledger's names as words, amounts signed before the
// currency with two decimals for cash, and one date form whatever form the file keeps.
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/listview/ListWords.h"

#include <gtest/gtest.h>

namespace {

TEST(ListWords, EverySourceTheLedgerWritesHasAPlayersWord) {
    // The loop runs by number, so ProgressBar has to stay the highest value of the enum; a source
    // numbered above it would not be visited here.
    for (int v = 0; v <= int(PPCCoinFrom::ProgressBar); ++v) {
        std::string name = ToString(PPCCoinFrom(v));
        // Both directions are asked because one name can have two words, as Exchange does below.
        for (bool debit : {false, true}) {
            std::string word = ListWords::Source(name, debit);
            EXPECT_NE(word, name) << "a tag on screen";
            // Unknown names fall back to "Other", so a source that was added without a word of its
            // own fails on this line.
            EXPECT_NE(word, "Other") << name;
        }
    }
    EXPECT_EQ(ListWords::Source("Exchange", true), "Redeemed");
    EXPECT_EQ(ListWords::Source("Exchange", false), "Refund") << "what the service sent back";
    EXPECT_EQ(ListWords::Source("RewardContinuousConsumption", false), "Game reward");
    EXPECT_EQ(ListWords::Source("SomethingNew", false), "Other");
    EXPECT_EQ(ListWords::Source("", false), "Other");
}

TEST(ListWords, AmountsCarryTheirSignBeforeTheCurrencyAndCashTwoDecimals) {
    const std::string minus = ListWords::kMinus;
    struct Case {
        const char* ledger;
        std::string shown;
    } cases[] = {
        {"$-200", minus + "$200.00"}, {"$1.5", "+$1.50"},    {"$12.2", "+$12.20"},   {"$100.885", "+$100.89"},
        {"$0.125", "+$0.13"},         {"$0", "$0.00"},       {"465", "+465"},        {"-295500", minus + "295500"},
        {"0", "0"},                   {"$", "$"},            {"abc", "abc"},         {"", ""},
        {"12x", "12x"},
    };
    // A leading $ selects two decimals, with halves rounded away from zero: $0.125 gives +$0.13.
    // Zero takes no sign, and text that is not wholly a number, such as 12x or a lone $, comes
    // back unchanged.
    for (auto& c : cases) EXPECT_EQ(ListWords::Amount(c.ledger), c.shown) << c.ledger;
    EXPECT_TRUE(ListWords::IsCash("$-200"));
    EXPECT_FALSE(ListWords::IsCash("-200"));
    EXPECT_EQ(ListWords::Cash(-200), minus + "$200.00");
    // Without the second argument a positive sum has no plus, while a negative one shows its minus
    // either way.
    EXPECT_EQ(ListWords::Cash(250.5f), "$250.50");
    EXPECT_EQ(ListWords::Cash(250.5f, true), "+$250.50");
}

TEST(ListWords, EveryStoredTimeReadsInOneForm) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2026/03/01 11:40:12", "2026/03/01 11:40"}, {"2026-03-01 11:40:12", "2026/03/01 11:40"},
        {"2026-03-01T11:40:12", "2026/03/01 11:40"}, {"2026/03/01 11:40", "2026/03/01 11:40"},
        {"2026/3/1 11:40:12", "2026/3/1 11:40:12"},   {"not a time at all", "not a time at all"},
        {"", ""},                                     {"2026-03/01 11:40:12", "2026-03/01 11:40:12"},
    };
    // Seconds are dropped and both separators become slashes. Text outside the accepted shapes is
    // returned whole: one-digit months and mixed separators keep even their seconds.
    for (auto& c : cases) EXPECT_EQ(ListWords::Date(c.stored), c.shown) << c.stored;
}

} // namespace
