#include "Ppc/listview/LedgerLines.h"

#include "Ppc/listview/ListWords.h"

CoinLedgerLines::CoinLedgerLines(std::shared_ptr<const LedgerIndex> index) : index_(std::move(index)) {
    constexpr int kPage = 512; // lines read at a time: a long ledger never lies in memory whole
    const int count = index_->Count();
    for (int first = 0; first < count; first += kPage) {
        auto page = index_->Read(first, kPage);
        for (size_t i = 0; i < page.size(); ++i)
            if (!page[i].ppcCoin.empty() && !ListWords::IsCash(page[i].ppcCoin)) lines_.push_back(first + int(i));
    }
}
