/*
 * Brings up the desk's HTTP service and runs it until a stop signal. ServeDesk opens what the
 * handlers need in order: the signing key and data folder, the store, then the checked documents.
 * Only after that does it build the PayoutDesk, register the routes, bind the port and listen. The
 * handlers turn each request into a call on the desk or the documents and copy the result into the
 * response. They capture ServeDesk's locals by reference, which holds because the listening call
 * blocks until the server stops.
 */
#include "desk/DeskServer.h"

#include "desk/DeskDocuments.h"
#include "desk/DeskFolder.h"
#include "desk/DeskPage.h"
#include "desk/PayoutDesk.h"
#include "Ppc/InstallIdentity.h"
#include "engine/Signing.h"

#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

namespace {

void logLine(const std::string& line) {
    std::cerr << PayoutDesk::Now() << " hexdesk " << line << std::endl;
}

// A header that was not sent reads as an empty string. PayoutDesk::Post holds a redemption as
// "unsigned" when one of the three is empty, and Status answers 404.
PayoutDesk::Signed signedHeaders(const httplib::Request& req) {
    return {req.get_header_value(InstallIdentity::kIdHeader), req.get_header_value(InstallIdentity::kTimestampHeader),
            req.get_header_value(InstallIdentity::kSignatureHeader)};
}

void reply(httplib::Response& res, const PayoutDesk::Answer& answer) {
    res.status = answer.status;
    // Refusals such as a 400, and the 202 for a reused id with another body, carry no signature;
    // the header is then left out rather than sent empty.
    if (!answer.signature.empty()) res.set_header("X-Hexdesk-Signature", answer.signature);
    res.set_content(answer.body, "application/json");
}

// The result is what the desk compares between installs, so it must be the client's address and
// not the proxy's. A header of "a, b" yields " b" after the last comma, then "b" once the space is
// cut.
std::string clientAddress(const httplib::Request& req, bool behindProxy) {
    if (behindProxy) {
        // The proxy appends the address it saw last; what comes before it the client may have written.
        std::string forwarded = req.get_header_value("X-Forwarded-For");
        auto comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        // For a blank value find_first_not_of gives npos, the erase empties the string, and the
        // connection's own address is used instead.
        last.erase(0, last.find_first_not_of(' '));
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

// Local time, unlike PayoutDesk::Now, which is UTC. localtime_r fills the caller's own struct,
// since handlers may run on several threads at once.
std::string localTime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &tm);
    return text;
}

} // namespace

int ServeDesk(const DeskServerOptions& o) {
    DeskFolder folder(o.dataDir);
    std::string error;
    auto secret = folder.SecretKey(error);
    if (!secret || !folder.Seed(error)) {
        logLine("cannot start: " + error);
        return 1;
    }
    auto store = OpenDeskStore(o.dataDir, o.postgresUrl, error);
    if (!store) {
        logLine("cannot start: " + error);
        return 1;
    }
    // The documents are served as saved through the page; one that does not check is never served.
    DeskDocuments documents(folder);
    // Each error in a document is logged before startup gives up, so one run shows them all for
    // that document; findings that are not errors pass silently.
    for (auto which : {DeskDocuments::Which::Remote, DeskDocuments::Which::Reward}) {
        bool broken = false;
        for (const auto& f : DeskDocuments::Check(which, documents.Text(which)))
            if (f.error) {
                logLine(std::string("cannot start: ") + folder.Path(DeskDocuments::FileName(which)) + ":" +
                        std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.text);
                broken = true;
            }
        if (broken) {
            logLine("mend the document (hexmerge --check-config FILE names its errors), or remove it to serve the built-in one");
            return 1;
        }
    }
    // The desk holds a redemption whose configSha256 differs from this hash, so it has to be taken
    // from the same text that /config/reward.xml serves.
    PayoutDesk desk(*store, *secret, engine::Signing::Sha256Hex(documents.Text(DeskDocuments::Which::Reward)));

    std::unique_ptr<httplib::Server> server;
    if (!o.certFile.empty()) {
        server = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
        if (!static_cast<httplib::SSLServer&>(*server).is_valid()) {
            logLine("cannot start: the certificate " + o.certFile + " or its key " + o.keyFile +
                    " cannot be read (PEM files, the key unencrypted)");
            return 1;
        }
    } else {
        server = std::make_unique<httplib::Server>();
    }
    // Several desks may share one port (the kernel spreads the connections between them).
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    });
    // An answer goes out whole at once: without it a kept-alive connection waits on the
    // client's delayed acknowledgement (40 ms) for every page.
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(PayoutDesk::kMaxBody);
    server->set_read_timeout(10, 0);
    server->set_keep_alive_max_count(1000); // a proxy or a busy phone keeps its connection
    server->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        logLine(req.method + " " + req.path + " failed: " + what);
        // A 5xx: the game keeps the request and posts it again.
        res.status = 503;
        res.set_content(R"({"error": "the desk could not store this; post it again"})", "application/json");
    });

    server->Post("/api/feedback", [&](const httplib::Request& req, httplib::Response& res) {
        auto answer = desk.Post(req.path, req.body, signedHeaders(req), clientAddress(req, o.behindProxy));
        reply(res, answer);
    });
    // The pattern admits the same ids as Post does, 1 to 64 characters of the same set. Another
    // path matches no route and ends as a 404 worded by the error handler.
    server->Get(R"(/api/requests/([0-9A-Za-z_-]{1,64}))", [&](const httplib::Request& req, httplib::Response& res) {
        reply(res, desk.Status(req.path, req.matches[1], signedHeaders(req)));
    });
    server->Get("/zelts/findLast.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(documents.Text(DeskDocuments::Which::Remote), "application/json");
    });
    server->Get("/config/reward.xml", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(documents.Text(DeskDocuments::Which::Reward), "application/xml");
    });
    DeskPage page(*store, documents, desk, [&](const httplib::Request& req) { return clientAddress(req, o.behindProxy); });
    page.Mount(*server);
    // A refusal the handlers did not word (too big, no such page) still says why.
    server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also comes here for error answers the handlers made themselves, such as the
        // desk's JSON 400; those must keep their body.
        if (!res.body.empty()) return;
        if (res.status == 413)
            res.set_content("refused: the body is larger than " + std::to_string(PayoutDesk::kMaxBody / 1024) +
                                " KiB; nothing was stored\n",
                            "text/plain");
        else if (res.status == 404)
            res.set_content("no such page; the operator's page is /desk/\n", "text/plain");
        else
            res.set_content("refused (" + std::to_string(res.status) + "); nothing was stored\n", "text/plain");
    });
    server->Get("/gettime.php",
                [](const httplib::Request&, httplib::Response& res) { res.set_content(localTime(), "text/plain"); });

    int port = o.port;
    // Port 0 lets the system choose one, and the chosen number comes back. Both ways of binding
    // report failure as a port of -1, so one test below covers them.
    if (port == 0) port = server->bind_to_any_port(o.host);
    else if (!server->bind_to_port(o.host, port)) port = -1;
    if (port <= 0) {
        logLine("cannot listen on " + o.host + ":" + std::to_string(o.port) + ": in use, or not an address of this machine");
        return 1;
    }
    // SIGTERM and SIGINT end the service between requests: one thread waits for them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // Blocked before the waiter and the server's workers start, because new threads inherit the
    // mask. A thread with the signals unblocked could take one by its default action, ending the
    // process without server->stop().
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stop, &sig);
        server->stop();
    });
    // A std::thread still joinable when destroyed calls std::terminate, so it is let go here.
    waiter.detach();
    // Names the port really bound, which differs from o.port when that was 0. The flush matters
    // when stdout is a pipe or file, where the line would otherwise sit in the buffer while the
    // server runs.
    std::printf("hexdesk listening on %s://%s:%d (%s)\n", o.certFile.empty() ? "http" : "https", o.host.c_str(), port,
                o.postgresUrl.empty() ? "SQLite" : "PostgreSQL");
    std::fflush(stdout);
    server->listen_after_bind();
    logLine("stopped");
    return 0;
}
