#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What came back. A transfer that got no reply has status 0 and says why in `error`.
struct HttpResponse {
    long status = 0;         // HTTP status of the last reply; 0 when none came
    std::string body;        // empty when the body was streamed to the request's onData
    std::string error;       // empty when a reply came, whatever its status
    HttpHeaders headers;     // of the last reply, names as the server wrote them
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpRequest {
    std::string method = "GET"; // GET or POST
    std::string url;            // empty (an endpoint that is not set) fails as an unreachable server does
    HttpHeaders headers;
    std::string body;           // sent with POST
    // Bytes [first, last] of the resource; last < 0 reads to the end.
    std::optional<std::pair<int64_t, int64_t>> range;
    // Streams the body: called with each piece as it arrives; returning false aborts the transfer.
    std::function<bool(std::string_view)> onData;
    // With onData: told the status and headers of the reply just before its first piece;
    // returning false aborts the transfer before any piece is handed on.
    std::function<bool(long status, const HttpHeaders& headers)> onReply;
    long timeoutSeconds = 30;
    bool followRedirects = true; // GET only: a POST never follows one
};

// A request in flight or finished, shared by the client and whoever waits on it.
class HttpOperation {
public:
    bool isDone() const { return done_; }
    const HttpResponse& response() const { return response_; }

private:
    friend class Http;
    bool done_ = false;
    HttpResponse response_;
};
using HttpHandle = std::shared_ptr<const HttpOperation>;

// A GET reply kept whole in memory, up to a size; filled as it arrives.
struct CappedBody {
    std::string body;
    std::string error; // why it is not the whole reply (an error status, too long, a failed transfer)
    // Once the transfer is done: its own failure, when nothing else was found wrong first.
    void Finish(const HttpResponse& response);
};

// The HTTP(S) client. Transfers move on only inside Poll(), which the frame loop runs as a
// service, so completions and callbacks always happen on the main thread.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Starts a request; it completes on a later Poll(), never inside this call.
    static HttpHandle Send(HttpRequest request, Callback onComplete = {});
    static HttpHandle Get(const std::string& url, Callback onComplete = {});
    static HttpHandle Post(const std::string& url, std::string body, HttpHeaders headers, Callback onComplete = {});
    // A GET into `into`: an error status or a body over `maxBytes` ends it with the reason set.
    // The transfer shares `into`, so it may outlive whoever waits on it.
    static HttpHandle GetCapped(const std::string& url, size_t maxBytes, std::shared_ptr<CappedBody> into,
                                bool followRedirects = true);

    // The frame-loop service: World::AddService(Http::Poll).
    static void Poll();
    // Drops every transfer: they read as done with an error, and no callback runs.
    static void CancelAll();
    static size_t Pending();

    // The address of `path` on the endpoint named by a setting: "https://" + host + path, or the
    // setting itself + path when it already names a scheme. Empty when the setting is empty.
    static std::string EndpointUrl(const std::string& settingKey, const std::string& path);

    // The scheme of an address in lower case ("https"), empty when it names none.
    static std::string SchemeOf(const std::string& url);
    // The host an address reaches, in lower case, without user, port or path ("[::1]" keeps
    // its brackets); empty when there is none.
    static std::string HostOf(const std::string& url);
    // Scheme, host and port ("https://example.org:443"): the port as written, or the scheme's
    // own (80, 443) when none is. Empty when the address names no scheme or host.
    static std::string OriginOf(const std::string& url);
    // The path and query of an address ("/api/feedback"), "/" when it names none.
    static std::string PathOf(const std::string& url);
    // 127.0.0.1, localhost or [::1]: this machine.
    static bool IsLoopbackHost(const std::string& host);
};

} // namespace engine
