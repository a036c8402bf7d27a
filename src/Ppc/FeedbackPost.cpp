/*
 * Posts a JSON record from a coroutine and reports how it ended through a shared Outcome.
 * StartCoroutineWWWPost starts the sequence that WWWPost builds: WWWPost signs the record and
 * hands it to Post, which checks the address and the network, collects the reply up to a byte cap
 * and fills the outcome. Failures are kept as text in outcome->error, so an empty error means
 * delivered.
 */
#include "Ppc/FeedbackPost.h"

#include "Ppc/InstallIdentity.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <strings.h>

using engine::Log;

namespace {
engine::Ref<FeedbackPost> host;

// "a***@example.com": enough to tell records apart in a log, not enough to write to someone.
std::string maskedAddress(const std::string& email) {
    // The last @ is taken as the start of the domain. Without one, or with nothing before it,
    // there is no first letter to keep and the whole text is masked.
    auto at = email.rfind('@');
    if (at == std::string::npos || at == 0) return "***";
    return email.substr(0, 1) + "***" + email.substr(at);
}
} // namespace

FeedbackPost& FeedbackPost::Host() {
    if (!host) {
        engine::GameObject* root = engine::GameObject::Create("FeedbackPost");
        engine::GameObject::DontDestroyOnLoad(root);
        host = root->AddComponent<FeedbackPost>();
    }
    return *host;
}

void FeedbackPost::StartCoroutineWWWPost(std::string JSONData, std::string Url) {
    StartSequence(WWWPost(std::move(JSONData), std::move(Url)));
}

// Not a coroutine itself, so signing happens at the call. It must come before the moves below,
// which empty both strings.
engine::Sequence FeedbackPost::WWWPost(std::string JSONData, std::string Url) {
    engine::HttpHeaders signature = InstallIdentity::SignedHeaders(engine::Http::PathOf(Url), JSONData);
    return Post(std::move(JSONData), std::move(Url), std::move(signature), std::make_shared<Outcome>());
}

// The parameters are taken by value because the coroutine frame must own them across its
// suspensions; a reference could outlive the caller's string.
engine::Sequence FeedbackPost::Post(std::string JSONData, std::string Url, engine::HttpHeaders extra,
                                    std::shared_ptr<Outcome> outcome) {
    Log::Info("JSON数据：" + LoggedText(JSONData));
    struct Reply {
        long status = 0; // as told before the body
        std::string body;
        bool cut = false; // longer than the cap: the rest was not fetched
    };
    // Shared so that the request's callbacks and this frame hold the same reply, whichever is
    // released last.
    auto reply = std::make_shared<Reply>();
    // The address is checked first, so a refused one keeps its own reason even when the network is
    // also off.
    outcome->error = RefusalOf(Url);
    if (outcome->error.empty() &&
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        outcome->error = "no network: not sent";
    if (outcome->error.empty()) {
        engine::HttpRequest request;
        request.method = "POST";
        request.url = std::move(Url);
        request.body = std::move(JSONData);
        request.headers = {{"Content-Type", "application/json"}};
        request.headers.insert(request.headers.end(), extra.begin(), extra.end());
        // A negative setting becomes 0 before the cast, which would otherwise turn it into a huge
        // cap.
        const size_t cap = size_t(std::max(0, engine::Settings::GetInt(kMaxReplySetting, kMaxReplyDefault)));
        request.onReply = [reply](long status, const engine::HttpHeaders&) {
            reply->status = status;
            return true;
        };
        request.onData = [reply, cap](std::string_view piece) {
            // With a cap of 4096 and 4000 bytes held, room is 96: a piece of 200 adds 96 bytes,
            // sets cut and returns false. A piece that fits exactly does not set cut.
            size_t room = cap - std::min(cap, reply->body.size());
            reply->body.append(piece.substr(0, room));
            reply->cut = piece.size() > room;
            return !reply->cut;
        };
        engine::HttpHandle op = engine::Http::Send(std::move(request));
        co_await engine::Until([p = op.get()] { return p->isDone(); }); // the handle lives in this frame
        const engine::HttpResponse& r = op->response();
        // A cut reply is judged by the status noted in onReply, and the transport error is passed
        // over, so a 200 with a long body still counts as delivered.
        outcome->status = reply->cut ? reply->status : r.status;
        if (!reply->cut && !r.error.empty()) outcome->error = r.error;
        else if (outcome->status < 200 || outcome->status >= 300) outcome->error = "HTTP " + std::to_string(outcome->status);
        for (const auto& [name, value] : r.headers) {
            // Header names are case-insensitive in HTTP, hence strcasecmp; if a name repeats, the
            // last value stays.
            if (strcasecmp(name.c_str(), "Location") == 0) outcome->location = value;
            if (strcasecmp(name.c_str(), kDeskSignatureHeader) == 0) outcome->deskSignature = value;
        }
        outcome->body = reply->body;
    }
    if (!outcome->error.empty()) {
        Log::Info("WWWPost1: " + outcome->error);
        co_await engine::NextFrame();
    }
    // Its status and length only: a service may echo what the player typed.
    Log::Info("WWWPost2: status " + std::to_string(outcome->status) + ", " + std::to_string(reply->body.size()) +
              " bytes" + (reply->cut ? " (the rest not read)" : ""));
}

std::string FeedbackPost::LoggedText(const std::string& JSONData) {
    auto record = nlohmann::ordered_json::parse(JSONData, nullptr, false);
    if (!record.is_object()) return JSONData;
    auto email = record.find("email");
    if (email == record.end() || !email->is_string()) return JSONData;
    *email = maskedAddress(email->get<std::string>());
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FeedbackPost::RefusalOf(const std::string& Url) {
    if (Url.empty()) return ""; // an empty address fails as no server does
    std::string scheme = engine::Http::SchemeOf(Url), hostName = engine::Http::HostOf(Url);
    if (scheme == "https") return "";
    if (scheme != "http") return "FeedbackPost: only http and https addresses can be posted to";
    // Plain HTTP passes only for a loopback host, where the record does not leave the machine.
    if (engine::Http::IsLoopbackHost(hostName)) return "";
    return "FeedbackPost: the record names the player and goes over HTTPS; refused plain HTTP to " + hostName;
}
