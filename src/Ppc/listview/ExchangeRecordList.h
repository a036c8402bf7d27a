#pragma once
#include "Ppc/PpcCoinModel.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/listview/InfinityDataList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A row of the request list: the listed record and what is known of its delivery.
struct ExchangeRecordRow {
    PpcCoinExchangeModel model;
    std::string delivery; // empty once the service took it
};

// The stored requests, newest first; a record is read into its row (by value) only when the row
// comes into view.
class ExchangeRecordList : public InfinityDataList {
public:
    static std::shared_ptr<const ExchangeRecordList> Load();
    int Count() const override { return int(records_.size()); }
    std::any At(int index) const override;

private:
    std::string list_;                                          // the stored list as read
    std::vector<std::pair<std::uint32_t, std::uint32_t>> records_; // start and length, oldest first
    std::vector<RequestOutbox::Request> outbox_;                // requests not taken yet
};
