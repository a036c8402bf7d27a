/*
 * Runs HTTP requests on one curl multi handle without blocking the caller. Send turns a request
 * into a Transfer and hands it to curl; each Poll then moves the transfers on, during which curl
 * feeds onHeader and onBody. Poll takes finished transfers out, fills the operations their callers
 * hold and runs the callbacks. Requests that fail before curl accepts them wait in a list, so they
 * too complete in Poll. The shared state has no lock, so all calls belong on one thread. The
 * address helpers only take strings apart.
 */
#include "engine/Http.h"

#include "engine/CurlLibrary.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"
#include "engine/Settings.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {
namespace {

const CurlLibrary* gCurl = nullptr; // loaded by the first request

// Never sent: the reason given when a request has no address at all, worded as curl words
// an unreachable server so that callers cannot tell the two apart.
const char* const kNoEndpoint = "Couldn't connect to server (no endpoint set)";

// Curl holds raw pointers to this object and its errorText, so it lives on the heap and must not
// move while its handle exists.
struct Transfer {
    std::shared_ptr<HttpOperation> op;
    Http::Callback onComplete;
    std::function<bool(std::string_view)> onData;
    std::function<bool(long, const HttpHeaders&)> onReply;
    bool replyTold = false;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    bool abortedByReceiver = false;
    CURL* easy = nullptr;
    HttpResponse response; // handed to the operation when the transfer ends

    // The handle goes before the header list, which curl uses without copying. Whoever destroys a
    // running transfer must first take its handle off the multi handle.
    ~Transfer() {
        if (easy) gCurl->easy_cleanup(easy);
        if (headers) gCurl->slist_free_all(headers);
    }
};

struct Finished {
    std::shared_ptr<HttpOperation> op;
    Http::Callback onComplete;
    HttpResponse response;
};

struct State {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<Finished> failedAtStart; // completed on the next Poll, like any other failure

    // Handles leave the multi handle before their transfers are freed, and the multi handle goes
    // last. If no request ever reached curl, both steps are skipped and gCurl, possibly null, is
    // not touched.
    ~State() {
        for (auto& [easy, t] : running) gCurl->multi_remove_handle(multi, easy);
        running.clear();
        if (multi) {
            gCurl->multi_cleanup(multi);
            gCurl->global_cleanup();
        }
    }
};

State& S() {
    static State s;
    return s;
}

CURLM* multi() {
    State& s = S();
    if (!s.multi) {
        gCurl->global_init(CURL_GLOBAL_DEFAULT);
        s.multi = gCurl->multi_init();
    }
    return s.multi;
}

// Curl hands over `size * count` bytes, not null-terminated. Returning a different count makes it
// end the transfer, and abortedByReceiver lets Poll tell such a stop from a real write failure.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->onData) {
        // Asked once, at the first piece: the reply's header lines have gone through onHeader by
        // then, so status and headers are ready to judge.
        if (!t->replyTold) {
            t->replyTold = true;
            long status = 0;
            gCurl->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            if (t->onReply && !t->onReply(status, t->response.headers)) {
                t->abortedByReceiver = true;
                return 0;
            }
        }
        if (!t->onData(std::string_view(data, n))) {
            t->abortedByReceiver = true;
            return 0; // curl ends the transfer with a write error
        }
    } else {
        t->response.body.append(data, n);
    }
    return n;
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    auto& headers = t->response.headers;
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear(); // a new reply after a redirect or "100 Continue"
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return n;
}

// Queues the failure instead of calling back, so the caller of Send has its handle before
// onComplete runs.
void fail(std::shared_ptr<HttpOperation> op, Http::Callback onComplete, std::string why) {
    HttpResponse r;
    r.error = std::move(why);
    S().failedAtStart.push_back({std::move(op), std::move(onComplete), std::move(r)});
}

} // namespace

HttpHandle Http::Send(HttpRequest request, Callback onComplete) {
    auto op = std::make_shared<HttpOperation>();
    if (request.url.empty()) {
        fail(op, std::move(onComplete), kNoEndpoint);
        return op;
    }
    if (request.method != "GET" && request.method != "POST") {
        fail(op, std::move(onComplete), "Http: method " + request.method + " is not supported (GET or POST)");
        return op;
    }

    std::string unloaded;
    if (!gCurl) gCurl = CurlLibrary::Get(unloaded);
    if (!gCurl) {
        fail(op, std::move(onComplete), "Http: " + unloaded);
        return op;
    }

    auto t = std::make_unique<Transfer>();
    t->op = op;
    t->onComplete = std::move(onComplete);
    t->onData = std::move(request.onData);
    t->onReply = std::move(request.onReply);
    t->easy = gCurl->easy_init();
    if (!t->easy) {
        fail(op, std::move(t->onComplete), "Http: cannot create a transfer");
        return op;
    }
    CURL* e = t->easy;
    gCurl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // Only web addresses: a setting or a reply must not turn a request into file or mail access.
    gCurl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request stays secure, and a body is never re-sent to where a reply points.
    bool secure = request.url.rfind("https://", 0) == 0;
    gCurl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    gCurl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.method == "POST" || !request.followRedirects ? 0L : 1L);
    gCurl->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    gCurl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Curl takes 0 as no time limit, hence the floor of 1. Connecting gets at most 10 seconds of
    // the total: 30 gives 30 and 10, 5 gives 5 and 5, 0 gives 1 and 1.
    gCurl->easy_setopt(e, CURLOPT_TIMEOUT, std::max(1L, request.timeoutSeconds));
    gCurl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT, std::clamp(request.timeoutSeconds, 1L, 10L));
    gCurl->easy_setopt(e, CURLOPT_USERAGENT, "hexmerge");
    gCurl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    gCurl->easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    gCurl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    gCurl->easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    gCurl->easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    gCurl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (request.range) {
        // {0, 499} becomes "0-499" and {500, -1} becomes "500-", which reads to the end.
        std::string range = std::to_string(request.range->first) + "-" +
                            (request.range->second >= 0 ? std::to_string(request.range->second) : "");
        gCurl->easy_setopt(e, CURLOPT_RANGE, range.c_str()); // curl copies option strings
    }
    if (request.method == "POST") {
        // The size must be set before the body: curl then copies exactly that many bytes, where it
        // would otherwise stop at the first zero byte. The copy is needed because `request` is
        // gone once Send returns.
        gCurl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        gCurl->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    for (auto& [name, value] : request.headers) {
        // "Name;" is curl's form for sending a header with no value; "Name:" would remove the
        // header instead.
        std::string line = name + (value.empty() ? ";" : ": " + value);
        t->headers = gCurl->slist_append(t->headers, line.c_str());
    }
    if (t->headers) gCurl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    // If curl refuses the handle, `t` still owns it and frees it on return; otherwise `running`
    // takes over, keyed by the handle that curl's finish message will name.
    if (CURLMcode rc = gCurl->multi_add_handle(multi(), e); rc != CURLM_OK) {
        fail(op, std::move(t->onComplete), std::string("Http: ") + gCurl->multi_strerror(rc));
        return op;
    }
    S().running.emplace(e, std::move(t));
    return op;
}

HttpHandle Http::Get(const std::string& url, Callback onComplete) {
    HttpRequest r;
    r.url = url;
    return Send(std::move(r), std::move(onComplete));
}

HttpHandle Http::Post(const std::string& url, std::string body, HttpHeaders headers, Callback onComplete) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(onComplete));
}

void Http::Poll() {
    State& s = S();
    // Taking the list whole leaves a request that fails inside a callback below for the next Poll,
    // so this loop cannot chase its own additions.
    std::vector<Finished> finished = std::move(s.failedAtStart);
    s.failedAtStart.clear();

    if (!s.running.empty()) {
        int stillRunning = 0;
        gCurl->multi_perform(s.multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = gCurl->multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out first, because the message is no longer valid once
            // the handle is removed from the multi handle.
            CURL* e = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = s.running.find(e);
            if (it == s.running.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            s.running.erase(it);
            gCurl->multi_remove_handle(s.multi, e);

            HttpResponse& r = t->response;
            long status = 0;
            gCurl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            r.status = status;
            // An error status such as 404 is a completed transfer and leaves `error` empty. A
            // transfer stopped by its receiver can have both a status and an error, so ok() is
            // false even after a 200.
            if (result != CURLE_OK) {
                if (t->abortedByReceiver) r.error = "Http: the receiver stopped the transfer";
                else r.error = t->errorText[0] ? t->errorText : gCurl->easy_strerror(result);
            }
            finished.push_back({t->op, std::move(t->onComplete), std::move(t->response)});
        }
    }

    // Callbacks run last, so that one may start new requests while this poll is under way.
    for (auto& f : finished) {
        // The operation is marked done before its callback, which may therefore read its own
        // handle. A std::exception from one callback is logged and the remaining ones still run.
        f.op->response_ = std::move(f.response);
        f.op->done_ = true;
        if (f.onComplete) {
            try {
                f.onComplete(f.op->response_);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Http callback failed: ") + ex.what());
            }
        }
    }
}

// Running transfers lose what they had received and read as cancelled; those that failed at the
// start keep their own reason.
void Http::CancelAll() {
    State& s = S();
    for (auto& [e, t] : s.running) {
        gCurl->multi_remove_handle(s.multi, e);
        t->op->response_ = {};
        t->op->response_.error = "Http: cancelled";
        t->op->done_ = true;
    }
    s.running.clear();
    for (auto& f : s.failedAtStart) {
        f.op->response_ = std::move(f.response);
        f.op->done_ = true;
    }
    s.failedAtStart.clear();
}

size_t Http::Pending() { return S().running.size() + S().failedAtStart.size(); }

std::string Http::EndpointUrl(const std::string& settingKey, const std::string& path) {
    std::string base = trim(Settings::Get(settingKey, ""));
    if (base.empty()) return "";
    if (base.find("://") == std::string::npos) base = "https://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::string Http::SchemeOf(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return "";
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme;
}

namespace {
// Host and port as written, without the user; empty when the address names no scheme.
std::string authorityOf(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return "";
    std::string rest = url.substr(colon + 3);
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    return authority;
}
} // namespace

std::string Http::HostOf(const std::string& url) {
    std::string host = authorityOf(url);
    // A bracketed address has colons of its own, so it is cut after ']' and not at the first
    // colon. With no closing bracket the host comes out empty.
    if (!host.empty() && host.front() == '[') host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return host;
}

std::string Http::OriginOf(const std::string& url) {
    std::string scheme = SchemeOf(url), host = HostOf(url);
    if (scheme.empty() || host.empty()) return "";
    std::string authority = authorityOf(url), port;
    // A last colon with ']' after it belongs to the address: "[::1]" has no port, "[::1]:8080" has
    // 8080.
    if (auto colon = authority.rfind(':'); colon != std::string::npos && authority.find(']', colon) == std::string::npos)
        port = authority.substr(colon + 1);
    if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    return scheme + "://" + host + ":" + port;
}

std::string Http::PathOf(const std::string& url) {
    auto colon = url.find("://");
    size_t start = colon == std::string::npos ? 0 : url.find_first_of("/?#", colon + 3);
    if (start == std::string::npos) return "/";
    std::string path = url.substr(start, url.find('#', start) - start);
    return path.empty() || path.front() != '/' ? "/" + path : path;
}

// Compares exactly, so it expects the form HostOf returns: lower case, no port, brackets kept.
bool Http::IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// A reason set while receiving wins, because the response of a stopped transfer says only that the
// receiver stopped it.
void CappedBody::Finish(const HttpResponse& response) {
    if (error.empty() && !response.ok())
        error = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
}

// No completion callback is attached: the caller watches the returned handle and calls Finish on
// `into` once it is done.
HttpHandle Http::GetCapped(const std::string& url, size_t maxBytes, std::shared_ptr<CappedBody> into,
                           bool followRedirects) {
    HttpRequest request;
    request.url = url;
    request.followRedirects = followRedirects;
    request.onReply = [into](long status, const HttpHeaders&) {
        if (status >= 200 && status < 300) return true;
        into->error = "HTTP " + std::to_string(status);
        return false;
    };
    request.onData = [into, maxBytes](std::string_view piece) {
        // Checked before appending, so the body never exceeds the cap: with a cap of 10 and 8
        // bytes held, a piece of 3 ends the transfer and 8 remain. Exactly 10 is accepted.
        if (into->body.size() + piece.size() > maxBytes) {
            into->error = "the reply is longer than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        into->body.append(piece);
        return true;
    };
    return Send(std::move(request));
}

} // namespace engine

namespace {
// Only the requests are dropped; the loaded library and the multi handle stay for the next Send.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kObjects + 1, [] {
    engine::Http::CancelAll();
});
} // namespace
