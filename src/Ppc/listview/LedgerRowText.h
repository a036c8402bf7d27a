#pragma once
#include "Ppc/PpcCoinModel.h"

#include <string>

// A ledger line as the diagnostic lines name it: its three fields as the file holds them.
inline std::string LedgerRowText(const PpcCoinModel& model) { return model.time + "|" + model.from + "|" + model.ppcCoin; }
