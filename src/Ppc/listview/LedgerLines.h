#pragma once
#include "Ppc/file/FileManager.h"
#include "Ppc/file/LedgerIndex.h"
#include "Ppc/listview/InfinityDataList.h"

#include <memory>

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
