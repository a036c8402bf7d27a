#include "Ppc/RequestOutbox.h"

#include "Ppc/DeskAnswer.h"
#include "Ppc/ExchangeTimeline.h"
#include "Ppc/FeedbackPost.h"
#include "Ppc/InstallIdentity.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Signing.h"
#include "engine/Time.h"

#include <strings.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

using engine::Log;
using engine::PlayerPrefs;

namespace {
// The last number: 0 waiting to be taken, 1 refused, else what the desk said (RequestOutbox::Desk).
std::string encode(const RequestOutbox::Request& r) {
    return "v1 " + std::to_string(r.record) + " " + std::to_string(r.tier) + " " +
           std::to_string(r.refused ? 1 : int(r.desk)) + "\n" + r.body;
}

// The header line only: the body is taken as it stands, never parsed, so a start with
// thousands waiting reads them at the speed of a copy.
std::optional<RequestOutbox::Request> decode(const std::string& id, const std::string& text) {
    auto end = text.find('\n');
    if (end == std::string::npos) return std::nullopt;
    int record = -1, tier = -1, refused = 0, used = 0;
    std::string head = text.substr(0, end);
    if (std::sscanf(head.c_str(), "v1 %d %d %d%n", &record, &tier, &refused, &used) != 3 || used != int(head.size()) ||
        record < 0 || refused < 0 || refused > 4)
        return std::nullopt;
    auto desk = refused == 1 ? RequestOutbox::Desk::NotTaken : RequestOutbox::Desk(refused);
    return RequestOutbox::Request{id, record, tier, text.substr(end + 1), refused == 1, desk};
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + size_t(n) >= s.size() + (n == 0)) return false;
        unsigned cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            unsigned char d = s[i + size_t(k)];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(n) + 1;
    }
    return true;
}

// A redirect is followed only where the endpoint itself leads: the same scheme, host and port.
bool sameOrigin(const std::string& from, const std::string& to) {
    return !to.empty() && engine::Http::OriginOf(from) == engine::Http::OriginOf(to);
}

bool retryLater(long status) { return status == 408 || status == 429; }
} // namespace

struct PostResult {
    std::shared_ptr<FeedbackPost::Outcome> outcome = std::make_shared<FeedbackPost::Outcome>();
};

std::vector<RequestOutbox::Request> RequestOutbox::Parse(const std::string& text, std::string& problem) {
    problem.clear();
    std::vector<Request> requests;
    if (text.empty()) return requests;
    auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        problem = "not a list";
        return requests;
    }
    int skipped = 0;
    for (const auto& e : list) {
        auto id = e.is_object() ? e.find("id") : e.end();
        if (!e.is_object() || id == e.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
            !e.contains("record") || !e["record"].is_number_integer() || !e.contains("body") || !e["body"].is_string() ||
            (e.contains("refused") && !e["refused"].is_boolean())) {
            ++skipped;
            continue;
        }
        auto record = e["record"].get<long long>();
        if (record < 0 || record > INT32_MAX) {
            ++skipped;
            continue;
        }
        requests.push_back({id->get<std::string>(), int(record), -1, e["body"].get<std::string>(), e.value("refused", false)});
    }
    if (skipped) problem = std::to_string(skipped) + " entr" + (skipped == 1 ? "y" : "ies") + " not written by this game";
    return requests;
}

std::string RequestOutbox::NewId() { return engine::Signing::RandomHex(16); }

bool RequestOutbox::Add(const Request& request) {
    if (request.id.empty() || !validUtf8(request.body)) {
        Log::Error("RequestOutbox: a request whose record is not valid UTF-8 is not stored");
        return false;
    }
    PlayerPrefs::SetString(KEY_PREFIX + request.id, encode(request));
    return true;
}

std::vector<RequestOutbox::Request> RequestOutbox::Stored() {
    Host().refresh();
    return Host().requests_;
}

std::string RequestOutbox::DeliveryOf(const std::vector<Request>& stored, int record) {
    for (const Request& r : stored)
        if (r.record == record) return r.refused ? kRefused : r.desk == Desk::NotTaken ? kNotSentYet : "";
    return "";
}

std::optional<ExchangeTimeline::Evaluation> RequestOutbox::EvaluateTier(int tier, const std::string& recordTime) {
    refresh();
    // A tier is asked for again only after a refusal: one request at most is not refused.
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.tier == tier && !r.refused; });
    const bool waiting = it != requests_.end() && it->desk == Desk::NotTaken;
    auto e = ExchangeTimeline::Evaluate(recordTime, !waiting);
    if (e && it != requests_.end()) ApplyDesk(it->desk, e->status, e->target);
    return e;
}

RequestOutbox::Desk RequestOutbox::RecordDesk(const std::vector<Request>& stored, int record) {
    for (const Request& r : stored)
        if (r.record == record && !r.refused) return r.desk;
    return Desk::NotTaken;
}

void RequestOutbox::ApplyDesk(Desk desk, int& status, std::string& target) {
    if (desk == Desk::Paid) {
        status = ExchangeTimeline::Succeed;
        target.clear();
    } else if (desk == Desk::Answered && status == ExchangeTimeline::Succeed) {
        status = ExchangeTimeline::Pending;
        target.clear();
    }
}

RequestOutbox& RequestOutbox::Host() {
    engine::GameObject* host = FeedbackPost::Host().gameObject();
    if (auto* outbox = host->GetComponent<RequestOutbox>()) return *outbox;
    return *host->AddComponent<RequestOutbox>();
}

void RequestOutbox::refresh() {
    // An older build's list moves into keys of their own, in one commit.
    if (PlayerPrefs::HasKey(KEY_OUTBOX)) {
        std::string problem;
        auto old = Parse(PlayerPrefs::GetString(KEY_OUTBOX, ""), problem);
        if (!problem.empty()) Log::Error("RequestOutbox " + std::string(KEY_OUTBOX) + ": skipped " + problem);
        for (const Request& r : old) PlayerPrefs::SetString(KEY_PREFIX + r.id, encode(r));
        PlayerPrefs::DeleteKey(KEY_OUTBOX);
        PlayerPrefs::Save();
    }
    std::vector<Request> added;
    for (const std::string& key : PlayerPrefs::KeysWithPrefix(KEY_PREFIX)) {
        std::string id = key.substr(std::string(KEY_PREFIX).size());
        if (known_.count(id)) continue;
        auto r = decode(id, PlayerPrefs::GetString(key, ""));
        if (!r) {
            Log::Error("RequestOutbox " + key + ": not written by this game; skipped");
            continue;
        }
        known_.insert(id);
        added.push_back(std::move(*r));
    }
    // Oldest first, as the request list holds them.
    std::sort(added.begin(), added.end(), [](const Request& a, const Request& b) { return a.record < b.record; });
    requests_.insert(requests_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

RequestOutbox::Request* RequestOutbox::find(const std::string& id) {
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.id == id; });
    return it == requests_.end() ? nullptr : &*it;
}

void RequestOutbox::Resume(double afterSeconds) {
    if (afterSeconds > 0) {
        StartSequence([](RequestOutbox* self, double wait) -> engine::Sequence {
            co_await engine::Seconds(wait);
            co_await engine::NextFrame();
            self->Resume();
        }(this, afterSeconds));
        return;
    }
    refresh();
    for (const Request& r : requests_)
        if (!r.refused && r.desk == Desk::NotTaken && queued_.insert(r.id).second) queue_.push_back(r.id);
    pump();
    ReadDeskStates();
}

void RequestOutbox::pump() {
    while (inFlight_ < kInFlight && !queue_.empty()) {
        std::string id = std::move(queue_.front());
        queue_.pop_front();
        ++inFlight_;
        StartSequence(deliver(std::move(id)));
    }
}

engine::Sequence RequestOutbox::postOnce(const Request& request, std::shared_ptr<PostResult> result) {
    std::string url = FeedbackService::Url();
    for (int redirect = 0;; ++redirect) {
        engine::HttpHeaders headers = InstallIdentity::SignedHeaders(engine::Http::PathOf(url), request.body);
        headers.emplace_back("Idempotency-Key", request.id);
        result->outcome = std::make_shared<FeedbackPost::Outcome>();
        co_await FeedbackPost::Post(request.body, url, std::move(headers), result->outcome);
        const auto& o = *result->outcome;
        bool again = (o.status == 307 || o.status == 308) && redirect == 0 && sameOrigin(url, o.location);
        if (!again) co_return;
        url = o.location;
    }
}

engine::Sequence RequestOutbox::deliver(std::string id) {
    if (Request* found = find(id); found && !found->refused && found->desk == Desk::NotTaken) {
        Request request = *found; // the list may change while the post is away
        auto result = std::make_shared<PostResult>();
        co_await postOnce(request, result);
        const FeedbackPost::Outcome& o = *result->outcome;
        auto answer = DeskAnswer::Read(o.body, o.deskSignature);
        bool refused = answer && answer->requestId == id && answer->installId == InstallIdentity::Id() &&
                       answer->decision == "refused";
        bool done = refused ? settleRefusal(id) : o.delivered() ? settleDelivery(id) : false;
        if (done) {
            wait_ = 0;
        } else if (find(id)) {
            const double first = std::max(0.01, engine::Settings::GetDouble(kRetrySetting, kRetryDefault));
            wait_ = wait_ == 0 ? first : std::min(wait_ * 2, kRetryMaxSeconds);
            std::string next = "; next try in " + engine::Format::Shortest(float(wait_)) + " s";
            if (!refused && o.status >= 300 && o.status < 500 && !retryLater(o.status))
                Log::Error("RequestOutbox " + id + ": the service answered " + o.error +
                           " without a refusal signed by the desk: a configuration fault (check endpoint.feedback "
                           "and endpoint.deskKey)" + next);
            else
                Log::Info("RequestOutbox " + id + " not settled (" + (refused ? "the refund was not saved" : o.error) +
                          ")" + next);
            co_await engine::Realtime(wait_);
            if (find(id)) {
                queue_.push_back(id); // behind the others: one that keeps failing holds none up
                --inFlight_;
                pump();
                co_return;
            }
        }
    }
    queued_.erase(id);
    --inFlight_;
    pump();
}

bool RequestOutbox::settleDelivery(const std::string& id) {
    Request* r = find(id);
    if (!r) return false;
    r->desk = Desk::Taken; // kept, to ask the desk what became of it
    PlayerPrefs::SetString(KEY_PREFIX + id, encode(*r));
    PlayerPrefs::Save(); // refused: it goes with the next save, or is sent once more
    Log::Info("RequestOutbox " + id + " delivered");
    if (auto* main = MainControll::MainControl()) main->showGameTip(kReceivedTip);
    return true;
}

bool RequestOutbox::settleRefusal(const std::string& id) {
    Request* r = find(id);
    if (!r) return false;
    auto record = nlohmann::json::parse(r->body, nullptr, false);
    const bool cash = record.is_object() && record.value("kind", "") == "cash";
    const bool card = record.is_object() && record.value("kind", "") == "giftCard";
    if (!cash && !card) {
        // A record from before requests said what they were for: nothing to give back by.
        Log::Error("RequestOutbox " + id + ": refused, but its record does not say what it debited");
        return false;
    }
    auto& ppc = PpcManager::Instance();
    const float dollars = cash ? record.value("amount", 0.0f) : 0.0f;
    const int coins = card ? record.value("coins", 0) : 0;
    Request kept = *r;
    kept.refused = true;
    // The refund, the tier offered again and the request marked refused: all in one commit, so
    // a kill leaves either the request to be answered again or the whole refund.
    bool saved = ppc.CommitAtOnce([&] {
        if (cash) {
            ppc.savePPC(dollars, PPCCoinFrom::Exchange);
            ppc.clearExchangeNew(r->tier);
        } else {
            ppc.AddGems(coins, PPCCoinFrom::Exchange);
        }
        PlayerPrefs::SetString(KEY_PREFIX + id, encode(kept));
    });
    if (!saved) return false;
    r->refused = true;
    Log::Info("RequestOutbox " + id + " refused by the desk; refunded");
    std::string what = cash ? std::string("$").append(engine::Format::Shortest(dollars)).append(" is")
                            : std::to_string(coins) + " coins are";
    if (auto* main = MainControll::MainControl()) main->showGameTip("Request refused: " + what + " back in your balance.");
    return true;
}

void RequestOutbox::ReadDeskStates() {
    const double now = engine::Time::realtimeSinceStartup;
    if (reading_ || now - lastRead_ < kDeskReadSeconds) return;
    std::vector<std::string> ids;
    refresh();
    for (const Request& r : requests_)
        if (!r.refused && (r.desk == Desk::Taken || r.desk == Desk::Answered)) ids.push_back(r.id);
    if (ids.empty()) return;
    lastRead_ = now;
    reading_ = true;
    StartSequence(readDeskStates(std::move(ids)));
}

// One signed GET at a time, of /api/requests/<id> beside the feedback path; only an answer the
// desk signed about this very request of this install counts.
engine::Sequence RequestOutbox::readDeskStates(std::vector<std::string> ids) {
    std::string feedback = FeedbackService::Url();
    const std::string suffix = "/api/feedback";
    if (feedback.size() < suffix.size() || feedback.compare(feedback.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        !FeedbackPost::RefusalOf(feedback).empty() ||
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        reading_ = false;
        co_return;
    }
    const std::string base = feedback.substr(0, feedback.size() - suffix.size()) + "/api/requests/";
    for (const std::string& id : ids) {
        engine::HttpRequest request;
        request.url = base + id;
        request.headers = InstallIdentity::SignedHeaders(engine::Http::PathOf(request.url), "");
        request.followRedirects = false;
        auto body = std::make_shared<std::string>();
        request.onData = [body](std::string_view piece) {
            body->append(piece);
            return body->size() <= size_t(FeedbackPost::kMaxReplyDefault);
        };
        engine::HttpHandle op = engine::Http::Send(std::move(request));
        co_await engine::Until([p = op.get()] { return p->isDone(); });
        const engine::HttpResponse& r = op->response();
        std::string signature;
        for (const auto& [name, value] : r.headers)
            if (strcasecmp(name.c_str(), FeedbackPost::kDeskSignatureHeader) == 0) signature = value;
        auto answer = r.ok() ? DeskAnswer::Read(*body, signature) : std::nullopt;
        if (!answer || answer->requestId != id || answer->installId != InstallIdentity::Id()) {
            std::string why = r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
            Log::Info("RequestOutbox " + id + ": no word from the desk (" + why + ")");
            continue;
        }
        bool changed = answer->decision == "refused" ? settleRefusal(id)
                                                     : settleDesk(id, answer->decision == "paid" ? Desk::Paid : Desk::Answered);
        if (changed) OnDeskAnswer.Invoke();
    }
    reading_ = false;
}

bool RequestOutbox::settleDesk(const std::string& id, Desk desk) {
    Request* r = find(id);
    if (!r || r->refused || r->desk == desk) return false;
    r->desk = desk;
    PlayerPrefs::SetString(KEY_PREFIX + id, encode(*r));
    PlayerPrefs::Save();
    Log::Info("RequestOutbox " + id + (desk == Desk::Paid ? " paid by the desk" : " answered by the desk, not paid yet"));
    return true;
}
