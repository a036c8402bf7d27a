/*
 * Rules on what an operator may do with a payout request. One table holds the states each decision
 * starts from and leads to, and the checks, the offered decisions and the error messages all read
 * it. Take passes the allowed states on to the store, which makes the change; FullRecord gathers
 * what is known of a request into one JSON object.
 */
#include "desk/DeskDecisions.h"

#include "desk/PayoutDesk.h"

#include <map>

namespace {

// Which states each decision takes a request from.
struct Decision {
    const char* to;
    std::vector<std::string> from;
    const char* takes;
};
// No row starts from refused or paid, so both are final here; an approved request can still be
// refused.
const std::map<std::string, Decision> kDecisions = {
    {"approve", {"approved", {"received", "held"}, "a received or held request"}},
    {"refuse", {"refused", {"received", "held", "approved"}, "a request not yet refused or paid"}},
    {"paid", {"paid", {"approved"}, "an approved request"}},
};

} // namespace

bool DeskDecisions::IsDecision(const std::string& command) { return kDecisions.count(command) > 0; }

std::string DeskDecisions::StateOf(const std::string& command) { return kDecisions.at(command).to; }

// A received or held request gets approve and refuse, an approved one paid and refuse; a final or
// unknown state gets an empty list.
std::vector<std::string> DeskDecisions::Open(const std::string& state) {
    std::vector<std::string> out;
    for (const char* command : {"approve", "paid", "refuse"})
        for (const std::string& from : kDecisions.at(command).from)
            if (from == state) out.push_back(command);
    return out;
}

std::string DeskDecisions::Take(DeskStore& store, const std::string& command, const std::string& requestId,
                                const std::string& note, const std::string& who) {
    // at() throws on an unknown command, so IsDecision must hold before this is called.
    const Decision& d = kDecisions.at(command);
    if (command == "refuse" && note.empty()) return "a refusal needs a note: the player is told why";
    if (note.size() > kMaxNote) return "the note is longer than " + std::to_string(kMaxNote) + " characters; shorten it";
    // The store gets the allowed states together with the new one. The lookup after a failure only
    // serves the wording: a missing id, or the state that stood in the way.
    if (store.Decide(requestId, d.from, d.to, note, who, PayoutDesk::Now())) return "";
    auto request = store.Find(requestId);
    if (!request) return "no request " + requestId;
    return "request " + requestId + " is " + request->state + "; " + command + " takes " + d.takes;
}

nlohmann::ordered_json DeskDecisions::FullRecord(DeskStore& store, const DeskRequest& r) {
    nlohmann::ordered_json out = PayoutDesk::Summary(r);
    out["installId"] = r.installId;
    out["email"] = r.email;
    out["address"] = r.address;
    out["receivedAt"] = r.receivedAt;
    out["note"] = r.note;
    out["conflictingPosts"] = store.ConflictsOf(r.requestId);
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (const DeskEvent& e : store.History(r.requestId))
        history.push_back({{"state", e.state}, {"who", e.who}, {"at", e.at}, {"note", e.note}});
    out["history"] = history;
    // A body that does not parse becomes a discarded value instead of an exception, so it does not
    // stop an export.
    out["record"] = nlohmann::ordered_json::parse(r.body, nullptr, false);
    return out;
}
