#include "Ppc/listview/ExchangeRecordList.h"

#include "Ppc/PpcManager.h"

std::shared_ptr<const ExchangeRecordList> ExchangeRecordList::Load() {
    auto list = std::make_shared<ExchangeRecordList>();
    list->list_ = PpcManager::Instance().getExchaneRecords();
    if (list->list_.empty()) return list;
    const std::string& text = list->list_;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('-', start)) != std::string::npos; start = at + 1)
        list->records_.emplace_back(std::uint32_t(start), std::uint32_t(at - start));
    list->records_.emplace_back(std::uint32_t(start), std::uint32_t(text.size() - start));
    list->outbox_ = RequestOutbox::Stored();
    return list;
}

std::any ExchangeRecordList::At(int index) const {
    const int record = Count() - 1 - index; // newest first
    auto [start, length] = records_[std::size_t(record)];
    return ExchangeRecordRow{PpcManager::Instance().exchangeRecordModel(list_.substr(start, length)),
                             RequestOutbox::DeliveryOf(outbox_, record)};
}
