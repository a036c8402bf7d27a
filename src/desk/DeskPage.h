#pragma once
#include "desk/DeskDocuments.h"
#include "desk/DeskStore.h"
#include "desk/OperatorLogin.h"

#include <atomic>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

class PayoutDesk;

// The operator's page under /desk/: the requests a page of 50 at a time, one request with its
// record, evidence, reasons and history, the decisions, the contact-us messages and the two
// documents the game reads. Plain HTML and one style sheet, no script. Behind a login; every
// change carries the session's CSRF token and is recorded with the operator's name.
class DeskPage {
public:
    static constexpr int kPerPage = 50;
    static constexpr const char* kCookie = "hexdesk_session";
    // Logins being slowed at once: the server's other threads stay free for the game's posts.
    static constexpr int kLoginsAtOnce = 4;

    using AddressOf = std::function<std::string(const httplib::Request&)>;
    DeskPage(DeskStore& store, DeskDocuments& documents, PayoutDesk& desk, AddressOf addressOf)
        : store_(store), documents_(documents), desk_(desk), login_(store), addressOf_(std::move(addressOf)) {}

    void Mount(httplib::Server& server);

private:
    using Session = OperatorLogin::Session;
    // The session of the request's cookie; none (and the reply set: the login page, or a
    // refusal for a post) when there is none or the CSRF token of a post is not the session's.
    std::optional<Session> session(const httplib::Request& req, httplib::Response& res, bool change);

    void loginPage(httplib::Response& res, int status, const std::string& message);
    void logIn(const httplib::Request& req, httplib::Response& res);
    void requests(const httplib::Request& req, httplib::Response& res, const Session& s);
    void request(const std::string& id, httplib::Response& res, const Session& s, const std::string& message);
    void decide(const httplib::Request& req, httplib::Response& res, const Session& s);
    void contacts(httplib::Response& res, const Session& s);
    void document(DeskDocuments::Which which, const std::string& text, const std::vector<DeskDocuments::Finding>& found,
                  const std::string& message, bool offerAnyway, httplib::Response& res, const Session& s);
    void saveDocument(DeskDocuments::Which which, const httplib::Request& req, httplib::Response& res, const Session& s);

    DeskStore& store_;
    DeskDocuments& documents_;
    PayoutDesk& desk_;
    OperatorLogin login_;
    AddressOf addressOf_;
    std::atomic<int> loggingIn_{0};
};
