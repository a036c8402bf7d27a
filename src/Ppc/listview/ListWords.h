#pragma once
#include <string>

// What the lists and histories show a player: words for the ledger's source names, amounts in
// one form and dates in one form. The files keep their own names and forms.
namespace ListWords {
// "−" (the minus sign, not a hyphen) before the currency of a debit.
inline constexpr const char* kMinus = "\u2212";

// A ledger source as the player knows it; a redemption's line is "Redeemed" going out and
// "Refund" coming back. A name the game does not know reads "Other".
std::string Source(const std::string& ledgerName, bool debit);

// A ledger value ("$1.5", "$-200", "465", "-295500") with its sign first: "+$1.50", "−$200.00",
// "+465", "−295500". Text that is no number comes back as it is.
std::string Amount(const std::string& ledgerValue);
// Whether a ledger value is cash (written with its currency) rather than coins.
bool IsCash(const std::string& ledgerValue);

// A cash amount with two decimals and the sign before the currency: "−$200.00".
std::string Cash(float dollars, bool withPlus = false);

// A stored time ("2026/03/01 11:40:12", "2026-03-01 11:40:12" or "2026-03-01T11:40:12") in the
// one form the screens show: "2026/03/01 11:40". Anything else comes back as it is.
std::string Date(const std::string& stamp);
} // namespace ListWords
