/*
 * Keeps redemption requests as a JSON list in PlayerPrefs and carries each one to the service in a
 * sequence of its own. Resume starts a deliver sequence per waiting id; deliver reads the list
 * before and after each post, then erases the entry, marks it refused or waits for another try.
 * The stored list decides what is still to be sent, while underWay_ lives in memory and only keeps
 * an id from having two sequences at once.
 */
#include "Ppc/RequestOutbox.h"

#include "Ppc/FeedbackPost.h"
#include "Ppc/PpcManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <random>

using engine::Log;
using engine::PlayerPrefs;

namespace {
// 128 bits from the system's source: ids of two players must not meet at the service, whatever
// seed the game's own draws use.
std::string newId() {
    std::random_device source;
    static const char* const hex = "0123456789abcdef";
    std::string id;
    // Each draw gives its low 16 bits as four digits, lowest first: 0x12AB adds "ba21". Eight
    // draws make 32 characters.
    for (int i = 0; i < 8; ++i) {
        unsigned v = source();
        for (int j = 0; j < 4; ++j, v >>= 4) id += hex[v & 15];
    }
    return id;
}

// A 4xx ends the retries, except the two that ask to be asked again later.
bool refusal(long status) { return status >= 400 && status < 500 && status != 408 && status != 429; }
} // namespace

std::vector<RequestOutbox::Request> RequestOutbox::Parse(const std::string& text, std::string& problem) {
    problem.clear();
    std::vector<Request> requests;
    if (text.empty()) return requests;
    // With exceptions off, malformed text gives a discarded value, which is no array and so ends
    // in the branch below instead of throwing.
    auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        problem = "not a list";
        return requests;
    }
    int skipped = 0;
    for (const auto& e : list) {
        // Only an object is searched by key; the test below asks is_object first, so the end
        // iterator is never dereferenced.
        auto id = e.is_object() ? e.find("id") : e.end();
        if (!e.is_object() || id == e.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
            !e.contains("record") || !e["record"].is_number_integer() || !e.contains("body") || !e["body"].is_string() ||
            (e.contains("refused") && !e["refused"].is_boolean())) {
            ++skipped;
            continue;
        }
        // Read wide and checked before narrowing: 3000000000 is skipped here, where a direct read
        // as int would change its value.
        auto record = e["record"].get<long long>();
        if (record < 0 || record > INT32_MAX) {
            ++skipped;
            continue;
        }
        requests.push_back({id->get<std::string>(), int(record), e["body"].get<std::string>(), e.value("refused", false)});
    }
    if (skipped) problem = std::to_string(skipped) + " entr" + (skipped == 1 ? "y" : "ies") + " not written by this game";
    return requests;
}

std::vector<RequestOutbox::Request> RequestOutbox::Stored() {
    std::string problem;
    auto requests = Parse(PlayerPrefs::GetString(KEY_OUTBOX, ""), problem);
    if (!problem.empty()) Log::Error("RequestOutbox " + std::string(KEY_OUTBOX) + ": skipped " + problem);
    return requests;
}

// Replaces the whole list and leaves PlayerPrefs::Save to the caller, which lets Add share a
// commit with the debit.
void RequestOutbox::store(const std::vector<Request>& requests) {
    auto list = nlohmann::json::array();
    for (const Request& r : requests)
        list.push_back({{"id", r.id}, {"record", r.record}, {"body", r.body}, {"refused", r.refused}});
    // The replace handler swaps invalid UTF-8 in a body for the replacement character; the default
    // handler would throw.
    PlayerPrefs::SetString(KEY_OUTBOX, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Starts no delivery: the new entry waits in the list until Resume picks it up.
std::string RequestOutbox::Add(int record, const std::string& body) {
    auto requests = Stored();
    std::string id = newId();
    requests.push_back({id, record, body, false});
    store(requests);
    return id;
}

// Takes a list already read, so one call to Stored can serve many records. The first entry with
// the record decides.
std::string RequestOutbox::DeliveryOf(const std::vector<Request>& stored, int record) {
    for (const Request& r : stored)
        if (r.record == record) return r.refused ? kNotAccepted : kNotSentYet;
    return "";
}

RequestOutbox& RequestOutbox::Host() {
    engine::GameObject* host = FeedbackPost::Host().gameObject();
    if (auto* outbox = host->GetComponent<RequestOutbox>()) return *outbox;
    return *host->AddComponent<RequestOutbox>();
}

void RequestOutbox::Resume() {
    for (const Request& r : Stored()) {
        // The refused test comes first, so a refused id never enters underWay_. A failed insert
        // means that a sequence already carries this id.
        if (r.refused || !underWay_.insert(r.id).second) continue;
        StartSequence(deliver(r.id));
    }
}

// The id is taken by value because the sequence outlives the list that Resume loops over; a
// reference would dangle after the first wait.
engine::Sequence RequestOutbox::deliver(std::string id) {
    // The lower bound keeps a zero or negative setting from turning the retries into a loop
    // without pauses.
    double wait = std::max(0.01, engine::Settings::GetDouble(kRetrySetting, kRetryDefault));
    for (int attempt = 1;; ++attempt) {
        auto requests = Stored();
        auto it = std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return r.id == id; });
        if (it == requests.end() || it->refused) break;
        auto outcome = std::make_shared<FeedbackPost::Outcome>();
        engine::HttpHeaders key;
        key.emplace_back("Idempotency-Key", id);
        co_await FeedbackPost::Post(it->body, PpcManager::FeedbackUrl(), std::move(key), outcome);
        // Read again: the list may have changed while the post was away.
        requests = Stored();
        // The assignment above invalidated the old iterator, so the entry is looked up again by
        // id.
        it = std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return r.id == id; });
        if (it == requests.end()) break;
        if (outcome->delivered()) {
            requests.erase(it);
            store(requests);
            PlayerPrefs::Save(); // refused: it goes with the next save, or is sent once more
            Log::Info("RequestOutbox " + id + " delivered on try " + std::to_string(attempt));
            break;
        }
        // 404 ends here, while 408, 429 and statuses outside 400 to 499 go on to the wait and
        // another try.
        if (refusal(outcome->status)) {
            it->refused = true;
            store(requests);
            PlayerPrefs::Save();
            Log::Error("RequestOutbox " + id + " refused by the service (" + outcome->error + "); not sent again");
            break;
        }
        Log::Info("RequestOutbox " + id + " not delivered on try " + std::to_string(attempt) + " (" + outcome->error +
                  "); next in " + engine::Format::Shortest(float(wait)) + " s");
        co_await engine::Realtime(wait);
        // From the default of 5 the waits run 5, 10, 20, 40, 80, 160, 320 and then stay at 600
        // seconds.
        wait = std::min(wait * 2, kRetryMaxSeconds);
    }
    // Each break leads here, so a later Resume can take the id up again if it is still stored and
    // not refused.
    underWay_.erase(id);
}
