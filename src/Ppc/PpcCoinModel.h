#pragma once
#include <string>

// One ledger line as the balance screen lists it.
struct PpcCoinModel {
    std::string time;
    std::string from;
    std::string ppcCoin;
    // What went out: its value is written with a minus.
    bool debit() const { return ppcCoin.find('-') != std::string::npos; }
};

// One redemption record as listed.
struct PpcCoinExchangeModel {
    std::string time;
    std::string ppc;
    std::string status;
};
