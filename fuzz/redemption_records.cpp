// The stored redemption records as the redemption screens read them: the request list, the
// outbox of requests on their way, and a tier's request time. Fields are split at NUL bytes.
#include "FuzzTarget.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::SetStderr(false);
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 5, 10, 0, 0));
        return true;
    }();
    (void)ready;
    std::vector<std::string> fields(3);
    std::string text = FuzzText(data, size);
    for (size_t i = 0, at = 0; i < fields.size() && at <= text.size(); ++i) {
        size_t end = i + 1 < fields.size() ? text.find('\0', at) : std::string::npos;
        fields[i] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    auto& ppc = PpcManager::Instance();

    // The request list: as many rows as records, each with a status the screens know.
    engine::PlayerPrefs::SetString(PpcManager::KEY_EXCHANGE_RECORD, fields[0]);
    auto models = ppc.getExchangeRecordModels();
    if (int(models.size()) != ppc.countExchaneRecords()) std::abort();
    for (const auto& m : models)
        if (m.status != "Processing" && m.status != "Pending" && m.status != "Succeed" &&
            m.status != ExchangeTimeline::kUnreadable)
            std::abort();

    // The outbox: what it keeps reads back the same.
    std::string problem;
    auto requests = RequestOutbox::Parse(fields[1], problem);
    for (const auto& r : requests)
        if (r.id.empty() || r.record < 0) std::abort();

    // A tier's request time: a countdown target is always a stamp that reads back.
    if (auto e = ExchangeTimeline::Evaluate(fields[2])) {
        if (e->status != ExchangeTimeline::Succeed && !engine::DateTime::Parse(e->target)) std::abort();
        if ((e->status == ExchangeTimeline::Succeed) != e->target.empty()) std::abort();
    }
    return 0;
}
