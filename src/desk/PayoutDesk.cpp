#include "desk/PayoutDesk.h"

#include "Ppc/DeskAnswer.h"
#include "Ppc/InstallIdentity.h"
#include "engine/Signing.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

using engine::Signing;
using nlohmann::json;

namespace {
json error(const std::string& what) { return json{{"error", what}}; }

// Members read as the game writes them; a member of another type reads as absent, so that a
// malformed record is held for what it lacks rather than failing the post.
std::string textOf(const json& record, const char* name) {
    auto it = record.find(name);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double numberOf(const json& record, const char* name, double absent = 0) {
    auto it = record.find(name);
    return it != record.end() && it->is_number() ? it->get<double>() : absent;
}

const json& memberOf(const json& v, const char* name) {
    static const json none;
    if (!v.is_object()) return none;
    auto it = v.find(name);
    return it == v.end() ? none : *it;
}

// Request ids are the game's 32 hex digits; anything printable and short is kept as it came.
bool usableId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

double sum(const json& v) {
    if (v.is_number()) return v.get<double>();
    double total = 0;
    if (v.is_object())
        for (const auto& [name, value] : v.items())
            if (value.is_number()) total += value.get<double>();
    return total;
}

double at(const json& v, const char* a, const char* b) { return sum(memberOf(memberOf(v, a), b)); }

bool checks(const std::string& keyBase64, const std::string& signedText, const std::string& signatureBase64) {
    auto key = Signing::FromBase64(keyBase64);
    auto signature = Signing::FromBase64(signatureBase64);
    return key && signature && key->size() == Signing::kPublicKeyBytes && Signing::Verify(*key, signedText, *signature);
}
} // namespace

std::string PayoutDesk::Now() {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

bool PayoutDesk::LoopbackAddress(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

std::string PayoutDesk::sign(const std::string& body) const {
    return Signing::Base64(Signing::Sign(secretKey_, DeskAnswer::SignedText(body)));
}

PayoutDesk::Answer PayoutDesk::AnswerFor(const DeskRequest& r) const {
    nlohmann::ordered_json answer{{"requestId", r.requestId}, {"installId", r.installId}, {"state", r.state}};
    // The game acts on a decision: a refusal gives its debit back, paid shows Succeed.
    if (r.state == "refused" || r.state == "paid") answer["decision"] = r.state;
    if (r.state == "refused") answer["note"] = r.note;
    std::string body = answer.dump();
    return {r.state == "held" ? 202 : 200, body, sign(body)};
}

nlohmann::ordered_json PayoutDesk::Summary(const DeskRequest& r) {
    nlohmann::ordered_json line{{"id", r.requestId}, {"kind", r.kind}};
    if (r.kind == "cash") line["amount"] = r.amount;
    else line["channel"] = r.channel;
    line["state"] = r.state;
    line["reason"] = r.reason;
    return line;
}

std::vector<std::string> PayoutDesk::reasonsToHold(const json& record, const std::string& body, const Signed& h,
                                                   const std::string& path, const std::string& address,
                                                   std::string& newKey) {
    std::vector<std::string> reasons;
    const std::string installId = textOf(record, "installId");
    const std::string key = textOf(record, "publicKey");
    if (h.installId.empty() || h.timestamp.empty() || h.signature.empty()) {
        reasons.push_back("unsigned");
    } else if (h.installId != installId) {
        reasons.push_back("signed by another install than the one it names");
    } else {
        auto registered = store_.KeyOf(installId);
        const std::string& against = registered ? *registered : key;
        std::string text = InstallIdentity::SignedText(h.installId, path, h.timestamp, body);
        if (!checks(against, text, h.signature)) reasons.push_back("bad signature");
        else if (!registered) newKey = key; // its first redemption names its key
        if (registered && *registered != key) reasons.push_back("names another key than the install's first redemption");
    }

    const json& evidence = memberOf(record, "evidence");
    const bool cash = textOf(record, "kind") == "cash";
    const char* unit = cash ? "cash" : "coins";
    double asked = numberOf(record, cash ? "amount" : "coins");
    double credits = at(evidence, "credits", unit), debits = at(evidence, "debits", unit),
           refunds = at(evidence, "refunds", unit);
    // The record is made before its own debit: what the credits left must pay for it.
    if (credits - debits + refunds + 0.005 < asked || asked <= 0) {
        char text[160];
        std::snprintf(text, sizeof text, "the evidence cannot cover it (%s credits %.2f less debits %.2f, refunds %.2f)",
                      unit, credits, debits, refunds);
        reasons.push_back(text);
    }
    const json& creditsBySource = memberOf(evidence, "credits");
    if (!memberOf(memberOf(creditsBySource, "cash"), "GM").is_null() || !memberOf(memberOf(creditsBySource, "coins"), "GM").is_null())
        reasons.push_back("debug-panel credits");
    const json& opened = memberOf(record, "debugPanelOpened");
    if (!opened.is_boolean()) reasons.push_back("it does not say whether the debug panel was opened");
    else if (opened.get<bool>()) reasons.push_back("the debug panel was opened");
    std::string served;
    {
        std::lock_guard lock(rewardMutex_);
        served = rewardSha256_;
    }
    if (textOf(record, "configSha256") != served) reasons.push_back("a reward document other than the one served");
    const std::string email = textOf(record, "email");
    if (!email.empty() && store_.EmailUsedElsewhere(email, installId))
        reasons.push_back("payout address already used by another install");
    // Loopback is this machine (a proxy that names no client, or a test): no one's address.
    if (!LoopbackAddress(address) && store_.AddressUsedElsewhere(address, installId))
        reasons.push_back("network address already used by another install");
    return reasons;
}

PayoutDesk::Answer PayoutDesk::Post(const std::string& path, const std::string& body, const Signed& h,
                                    const std::string& address) {
    json record = json::parse(body, nullptr, false);
    if (!record.is_object()) return {400, error("the body is not a JSON object").dump(), ""};
    const std::string id = textOf(record, "requestId");
    if (!record.contains("requestId")) {
        // Contact us: kept with whether its install signed it; nothing to decide.
        bool signedByInstall = false;
        if (auto key = store_.KeyOf(h.installId))
            signedByInstall = checks(*key, InstallIdentity::SignedText(h.installId, path, h.timestamp, body), h.signature);
        store_.AddContact(h.installId, signedByInstall, body, address, Now());
        return {200, json{{"state", "received"}}.dump(), ""};
    }
    if (!usableId(id)) return {400, error("requestId must be 1 to 64 letters, digits, '-' or '_'").dump(), ""};

    const std::string sha = Signing::Sha256Hex(body);
    // A post of an id already kept: with the same body a repeat, whose answer stands; with
    // another, kept beside it and held.
    auto again = [&](const DeskRequest& first) -> Answer {
        if (first.bodySha256 == sha) return AnswerFor(first);
        store_.AddConflict(id, h.installId, body, Now());
        return {202, json{{"requestId", id}, {"state", "held"}}.dump(), ""};
    };
    if (auto first = store_.Find(id)) return again(*first);

    DeskRequest r;
    r.requestId = id;
    r.installId = textOf(record, "installId");
    r.kind = textOf(record, "kind");
    // Kept as numbers only within sane bounds: the record is kept whole beside them anyway.
    r.tier = int(std::clamp(numberOf(record, "tier", -1), -1.0, 1000.0));
    r.amount = std::clamp(numberOf(record, "amount"), -1e12, 1e12);
    r.channel = textOf(record, "channel");
    r.coins = (long long)std::clamp(numberOf(record, "coins"), -1e15, 1e15);
    r.email = textOf(record, "email");
    r.address = address;
    r.receivedAt = Now();
    r.bodySha256 = sha;
    r.body = body;
    std::vector<std::string> reasons;
    if (r.kind != "cash" && r.kind != "giftCard") reasons.push_back("not a cash tier nor a gift card");
    for (std::string& reason : reasonsToHold(record, body, h, path, address, r.registerKey))
        reasons.push_back(std::move(reason));
    for (const std::string& reason : reasons) r.reason += (r.reason.empty() ? "" : "; ") + reason;
    r.state = reasons.empty() ? "received" : "held";
    if (!store_.Insert(r, "desk")) {
        // Another desk took the same id a moment ago: its row is the first.
        auto first = store_.Find(id);
        if (!first) return {503, error("the request could not be stored; post it again").dump(), ""};
        return again(*first);
    }
    return AnswerFor(r);
}

PayoutDesk::Answer PayoutDesk::Status(const std::string& path, const std::string& requestId, const Signed& h) {
    // The same answer for a request that is not there and one of another install: nothing to learn.
    Answer none{404, error("no such request of this install").dump(), ""};
    if (h.installId.empty() || h.signature.empty() || h.timestamp.empty()) return none;
    auto request = store_.Find(requestId);
    if (!request || request->installId != h.installId) return none;
    auto key = store_.KeyOf(h.installId);
    if (!key || !checks(*key, InstallIdentity::SignedText(h.installId, path, h.timestamp, ""), h.signature)) return none;
    Answer answer = AnswerFor(*request);
    answer.status = 200; // the read succeeded, whatever the state
    return answer;
}
