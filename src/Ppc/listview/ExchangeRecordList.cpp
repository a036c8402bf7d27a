#include "Ppc/listview/ExchangeRecordList.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"

#include <cstring>

namespace {
// How often `c` occurs in `text`, eight bytes at a time: the count is the only thing a long list
// needs of all of its records.
int countOf(const std::string& text, char c) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull, lows = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t pattern = ones * std::uint8_t(c);
    std::size_t n = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        std::uint64_t x = w ^ pattern; // a zero byte where c was
        std::uint64_t nonzero = (((x & lows) + lows) | x) & highs;
        n += 8 - (((nonzero >> 7) * ones) >> 56);
    }
    for (; i < text.size(); ++i) n += text[i] == c;
    return int(n);
}
} // namespace

std::shared_ptr<const ExchangeRecordList> ExchangeRecordList::Load() {
    auto list = std::make_shared<ExchangeRecordList>();
    list->list_ = PpcManager::Instance().getExchaneRecords();
    if (list->list_.empty()) return list;
    list->count_ = countOf(list->list_, '-') + 1; // records are joined by "-"
    list->outbox_ = RequestOutbox::Stored();
    RequestOutbox::Host().ReadDeskStates();
    return list;
}

std::any ExchangeRecordList::At(int index) const {
    // Walk back from the newest record as far as this one.
    while (int(starts_.size()) <= index) {
        std::size_t end = starts_.empty() ? list_.size() : starts_.back() - 1; // the "-" before it
        std::size_t dash = end == 0 ? std::string::npos : list_.rfind('-', end - 1);
        starts_.push_back(std::uint32_t(dash == std::string::npos ? 0 : dash + 1));
    }
    std::size_t start = starts_[std::size_t(index)];
    std::size_t end = index == 0 ? list_.size() : starts_[std::size_t(index) - 1] - 1;
    const int record = Count() - 1 - index; // its place in the stored list
    ExchangeRecordRow row{PpcManager::Instance().exchangeRecordModel(list_.substr(start, end - start)),
                          RequestOutbox::DeliveryOf(outbox_, record)};
    // The days say nothing of a request the service has not taken, or refused.
    if (row.delivery == RequestOutbox::kRefused) {
        row.model.status = RequestOutbox::kRefused;
        row.delivery.clear();
    } else if (!row.delivery.empty() && row.model.status != ExchangeTimeline::kUnreadable) {
        row.model.status = ExchangeTimeline::Name(ExchangeTimeline::Processing);
    } else if (row.model.status != ExchangeTimeline::kUnreadable) {
        // Once the desk has answered, only its payment makes a request succeed.
        auto desk = RequestOutbox::RecordDesk(outbox_, record);
        if (desk == RequestOutbox::Desk::Paid) row.model.status = ExchangeTimeline::Name(ExchangeTimeline::Succeed);
        else if (desk == RequestOutbox::Desk::Answered && row.model.status == ExchangeTimeline::Name(ExchangeTimeline::Succeed))
            row.model.status = ExchangeTimeline::Name(ExchangeTimeline::Pending);
    }
    return row;
}
