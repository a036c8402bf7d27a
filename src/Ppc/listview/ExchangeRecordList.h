#pragma once
#include "Ppc/PpcCoinModel.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/listview/InfinityDataList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A row of the request list: the listed record and what is known of its delivery.
struct ExchangeRecordRow {
    PpcCoinExchangeModel model;
    std::string delivery; // empty once the service took it
};

// The stored requests, newest first; a record is found and read into its row (by value) only
// when the row comes into view, so the rows at the top cost the same whatever lies below them.
class ExchangeRecordList : public InfinityDataList {
public:
    static std::shared_ptr<const ExchangeRecordList> Load();
    int Count() const override { return count_; }
    std::any At(int index) const override;

private:
    std::string list_;                           // the stored list as read
    int count_ = 0;
    mutable std::vector<std::uint32_t> starts_;  // where the newest records start, newest first, as far as asked
    std::vector<RequestOutbox::Request> outbox_; // requests not taken yet
};
