#pragma once
#include "Ppc/file/FileManager.h"
#include "Ppc/file/LedgerIndex.h"
#include "Ppc/listview/InfinityDataList.h"

#include <memory>
#include <vector>

// The ledger as a list's data: the lines there were when it was bound, each read from the file
// only when its row comes into view (a PpcCoinModel by value).
class LedgerLines : public InfinityDataList {
public:
    explicit LedgerLines(std::shared_ptr<const LedgerIndex> index) : index_(std::move(index)), count_(index_->Count()) {}
    // The ledger as it is now.
    static std::shared_ptr<const LedgerLines> Load() {
        return std::make_shared<LedgerLines>(FileManager::Instance().IndexLedger());
    }
    int Count() const override { return count_; }
    std::any At(int index) const override { return index_->Read(index); }

private:
    std::shared_ptr<const LedgerIndex> index_;
    int count_;
};

// The coin lines of the ledger alone (a cash line's value carries its currency), read once
// through in pages when bound; each shown line is read again only when its row comes into view.
class CoinLedgerLines : public InfinityDataList {
public:
    explicit CoinLedgerLines(std::shared_ptr<const LedgerIndex> index);
    static std::shared_ptr<const CoinLedgerLines> Load() {
        return std::make_shared<CoinLedgerLines>(FileManager::Instance().IndexLedger());
    }
    int Count() const override { return int(lines_.size()); }
    std::any At(int index) const override { return index_->Read(lines_.at(std::size_t(index))); }

private:
    std::shared_ptr<const LedgerIndex> index_;
    std::vector<int> lines_; // the ledger's line numbers of the coin lines, in file order
};
