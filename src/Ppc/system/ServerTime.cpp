/*
 * Asks an HTTP endpoint for the date, stores it in serverTime and tells subscribers through
 * OnDateReceived. Awake and OnEnable each start a fetch, so two can be under way as the component
 * comes up. When no text arrives the local clock is used and the event is still raised, while text
 * that is not a date ends the fetch without one.
 */
#include "Ppc/system/ServerTime.h"

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"

#include <memory>

using engine::Log;

namespace {
void logNoReply(const engine::HttpResponse& reply) {
    if (reply.error.empty()) Log::Debug("ServerTime getTime no reply: HTTP " + std::to_string(reply.status));
    else Log::Debug("ServerTime getTime no reply: " + reply.error);
}
} // namespace

void ServerTime::Awake() {
    THIS = this;
    GetServerTime();
}

void ServerTime::OnEnable() { GetServerTime(); }

void ServerTime::OnDestroy() {
    // Another instance may have taken THIS over in its own Awake, so only the current holder
    // clears it.
    if (THIS == this) THIS = nullptr;
}

void ServerTime::GetServerTime() { StartSequence(getTime()); }

engine::Sequence ServerTime::getTime() {
    engine::HttpHandle request = engine::Http::Get(engine::Http::EndpointUrl(kEndpointSetting, "/gettime.php"));
    co_await engine::Until([r = request.get()] { return r->isDone(); }); // the handle lives in this frame

    // An error page is no reply: like silence, it leaves the local clock to stand in.
    std::string text;
    if (request->response().ok()) text = request->response().body;
    else logNoReply(request->response());
    if (!text.empty()) {
        auto parsed = engine::DateTime::Parse(text);
        if (!parsed) {
            Log::Error("ServerTime getTime err: the reply is not a date: \"" + text.substr(0, 80) + "\"");
            co_return;
        }
        serverTime = *parsed;
    } else {
        serverTime = engine::Clock::Now();
    }
#ifndef __ANDROID__
    if (!TestDate.empty()) {
        auto test = engine::DateTime::Parse(TestDate);
        if (!test) {
            Log::Error("ServerTime getTime err: TestDate is not a date: \"" + TestDate + "\"");
            // Ends before the event, so subscribers hear nothing although serverTime already holds
            // the fetched time.
            co_return;
        }
        serverTime = *test;
    }
#endif
    co_await engine::NextFrame();
    dateReceived = true;
    OnDateReceived.Invoke();
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    ServerTime::THIS = nullptr;
});
// The event is static and destroying a component does not empty it, so a reset drops the
// subscribers here.
const engine::ProcessReset resetAtStart2(engine::ProcessReset::kStore + 4, [] {
    ServerTime::OnDateReceived.Clear();
});
} // namespace
