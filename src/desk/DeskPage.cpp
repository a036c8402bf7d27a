/*
 * Serves the operator's web pages over httplib and turns their form posts into decisions on payout
 * requests and saves of the two game documents. Mount() binds the routes; apart from the style
 * sheet, the bare redirect and the login routes, a handler first calls session() and goes on only
 * if it gets one back. The page methods then read the store or the documents, build an HTML
 * string, wrap it with shell() and answer through send(). Posts that change something come back to
 * the same page builders with a message, so the operator sees the state after the attempt. Plain
 * text must pass Escape() before it joins a page, since the page strings are sent as they are.
 */
#include "desk/DeskPage.h"

#include "desk/DeskDecisions.h"
#include "desk/Html.h"
#include "desk/PayoutDesk.h"
#include "engine/Signing.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>
#include <thread>

using Html::Escape;
using Which = DeskDocuments::Which;

namespace {

// The game's colours (its palette), one per state as its pills show them: received is
// Processing, held Pending, paid Succeed, refused Refused; approved wears Succeed's green as an
// outline, since the player still waits.
const char* kStyle = R"(
*{box-sizing:border-box}
body{margin:0;background:#161B2C;color:#fff;font:16px/1.45 system-ui,sans-serif}
header{background:#2B3350;padding:8px 12px;display:flex;flex-wrap:wrap;gap:4px 16px;align-items:center}
header b{color:#FFD34D}
a{color:#7CFC9A}
main{padding:12px;max-width:1100px}
.panel{background:#2B3350;border-radius:12px;padding:12px;margin:0 0 12px}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;padding:6px 8px;border-bottom:1px solid #161B2C;vertical-align:top}
th{color:#AEB6CF;font-weight:600}
.muted{color:#AEB6CF}
.pill{display:inline-block;border-radius:999px;padding:2px 10px;font-weight:600;white-space:nowrap}
.s-received{background:#1565C0;color:#fff}
.s-held{background:#B35C00;color:#fff}
.s-approved{border:2px solid #2E7D32;color:#7CFC9A}
.s-paid{background:#2E7D32;color:#fff}
.s-refused{background:#FF8A80;color:#161B2C}
.error{color:#FF8A80}
.warning{color:#FFD34D}
.ok{color:#7CFC9A}
input,select,textarea,button{font:inherit;border-radius:8px;border:1px solid #5C6480;background:#161B2C;color:#fff;padding:8px;min-height:44px}
textarea{width:100%;font-family:monospace;font-size:14px}
button{background:#2E7D32;border-color:#2E7D32;font-weight:600;cursor:pointer}
button.quiet{background:#5C6480;border-color:#5C6480}
button.danger{background:#FF8A80;border-color:#FF8A80;color:#161B2C}
form.inline{display:inline}
.filters{display:flex;flex-wrap:wrap;gap:8px;align-items:end}
.filters label{display:flex;flex-direction:column;font-size:14px;color:#AEB6CF}
pre{white-space:pre-wrap;word-break:break-all;background:#161B2C;padding:8px;border-radius:8px;font-size:13px}
@media (max-width:640px){.wide{display:none}}
)";

// The states a filter may name. The option list in requests() and the s- classes in the style
// sheet spell out the same five words, so a new state has to be added in all three places.
const std::set<std::string> kStates = {"received", "held", "approved", "refused", "paid"};
const std::set<std::string> kKinds = {"cash", "giftCard"};

// The state serves both as the label and as the end of the class name: "held" gives the class
// s-held. A state with no such rule in the style sheet still shows, but without a colour of its
// own.
std::string pill(const std::string& state) {
    return "<span class=\"pill s-" + Escape(state) + "\">" + Escape(state) + "</span>";
}

// Checks the shape alone: ten characters, dashes at index 4 and 7, digits elsewhere, as in
// 2024-05-01. Month and day are not checked against a calendar. The length test comes first, so
// the fixed indexes are in range.
bool isDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Used for request ids and install ids alike. The cast to unsigned char matters because isalnum is
// undefined for negative values, which a plain char can hold for bytes above 127.
bool isId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Walks the Cookie header part by part and returns the first value whose name matches, or an empty
// string. With "a=1; hexdesk_session=xyz" the first part is "a=1", the second loses its leading
// space and yields "xyz". Comparing against the name plus "=" keeps a longer name that merely
// starts the same from matching.
std::string cookieOf(const httplib::Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        std::string part = header.substr(at, end - at);
        part.erase(0, part.find_first_not_of(' '));
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        at = end + 1;
    }
    return "";
}

// Every page: never cached, never framed, no script of any origin.
void send(httplib::Response& res, int status, const std::string& html) {
    // Sets the status outright, so a caller that wants another one for a page built by document()
    // or request() must change res.status after that call, not before.
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    // With default-src 'none' the browser runs no script, and style-src 'self' refuses inline
    // styles as well. New styling therefore belongs in kStyle, served from its own route; a style
    // attribute in the markup would have no effect.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; frame-ancestors 'none'; "
                   "base-uri 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(html, "text/html; charset=utf-8");
}

// The title is plain text and is escaped here; the body is finished HTML and goes in untouched, so
// whoever builds it must have escaped its values. A null session leaves out the navigation and the
// logout form, as on the login page.
std::string shell(const std::string& title, const std::string& body, const OperatorLogin::Session* s) {
    std::string html = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                       "<title>" + Escape(title) + " · hexdesk</title><link rel=\"stylesheet\" href=\"/desk/style.css\"></head><body><header><b>hexdesk</b>";
    if (s) {
        // Logging out is a form with the CSRF token rather than a link, because its route asks
        // session() for a change and would refuse a request without the token.
        html += "<a href=\"/desk/\">Requests</a><a href=\"/desk/contacts\">Contact messages</a>"
                "<a href=\"/desk/documents/remote\">Remote configuration</a><a href=\"/desk/documents/reward\">Reward document</a>"
                "<span class=\"muted\">" + Escape(s->name) + "</span>"
                "<form class=\"inline\" method=\"post\" action=\"/desk/logout\"><input type=\"hidden\" name=\"csrf\" value=\"" +
                Escape(s->csrf) + "\"><button class=\"quiet\" id=\"logout\">Log out</button></form>";
    }
    return html + "</header><main><h1>" + Escape(title) + "</h1>" + body + "</main></body></html>";
}

std::string csrfField(const OperatorLogin::Session& s) {
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + Escape(s.csrf) + "\">";
}

// Takes plain text and escapes it, so callers may put ids or messages from elsewhere into the
// reason, but must not pass markup: tags would show as text.
std::string refusal(const std::string& why) { return "<p class=\"error\" id=\"refused\">" + Escape(why) + "</p>"; }

// What a request pays: dollars for cash, the card's channel for a gift card.
std::string amountOf(const DeskRequest& r) {
    if (r.kind != "cash") return r.channel;
    char text[32];
    // Two decimals: an amount of 12.5 reads "$12.50". snprintf cuts off what does not fit the
    // buffer instead of writing past it.
    std::snprintf(text, sizeof text, "$%.2f", r.amount);
    return text;
}

// Both the routes in Mount() and the form's target in document() take the path from here, so the
// form posts back to the route of the document it shows.
const char* pathOf(Which which) { return which == Which::Remote ? "remote" : "reward"; }

} // namespace

// The handlers keep a pointer to this object, so it must stay alive as long as the server can
// still call them. In the guarded ones an empty result from session() means the reply is already
// filled in, and the handler must leave it alone.
void DeskPage::Mount(httplib::Server& server) {
    server.Get("/desk/style.css", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "max-age=3600");
        res.set_content(kStyle, "text/css");
    });
    server.Get("/desk", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/desk/", 303); });
    server.Get("/desk/login", [this](const httplib::Request&, httplib::Response& res) { loginPage(res, 200, ""); });
    server.Post("/desk/login", [this](const httplib::Request& req, httplib::Response& res) { logIn(req, res); });
    server.Post("/desk/logout", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto s = session(req, res, true)) {
            login_.LogOut(s->id);
            // A browser replaces a cookie only when name and path agree with the stored one, so
            // the path here must stay the same as in logIn(). Max-Age=0 makes it drop the cookie
            // at once.
            res.set_header("Set-Cookie", std::string(kCookie) + "=; Path=/desk; Max-Age=0; Secure; HttpOnly; SameSite=Strict");
            res.set_redirect("/desk/login", 303);
        }
    });
    server.Get("/desk/", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto s = session(req, res, false)) requests(req, res, *s);
    });
    // The pattern takes anything but a slash, even an empty id, so that a malformed id gets the
    // explanation with status 400 instead of the server's plain not-found reply.
    server.Get(R"(/desk/request/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto s = session(req, res, false)) {
            if (!isId(req.matches[1])) return send(res, 400, shell("Not a request id", refusal("a request id is 1 to 64 letters, digits, '_' or '-'"), &*s));
            request(req.matches[1], res, *s, "");
        }
    });
    // The last path part is the command, for instance /desk/request/abc/approve. The pattern
    // admits any lower-case word; decide() is where id and command are checked.
    server.Post(R"(/desk/request/([^/]*)/([a-z]*))", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto s = session(req, res, true)) decide(req, res, *s);
    });
    server.Get("/desk/contacts", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto s = session(req, res, false)) contacts(res, *s);
    });
    for (Which which : {Which::Remote, Which::Reward}) {
        std::string path = std::string("/desk/documents/") + pathOf(which);
        // The lambda copies which, since the loop variable is gone by the time a request arrives.
        // A plain view passes an empty findings list: the stored text is shown without being
        // checked again.
        server.Get(path, [this, which](const httplib::Request& req, httplib::Response& res) {
            if (auto s = session(req, res, false)) document(which, documents_.Text(which), {}, "", false, res, *s);
        });
        server.Post(path, [this, which](const httplib::Request& req, httplib::Response& res) {
            if (auto s = session(req, res, true)) saveDocument(which, req, res, *s);
        });
    }
}

// Looks the cookie's id up in login_, then, for a change, compares the form's token with the one
// held by that session. The change flag must be true on every route that alters something: with
// false the token is not looked at.
std::optional<DeskPage::Session> DeskPage::session(const httplib::Request& req, httplib::Response& res, bool change) {
    auto s = login_.Find(cookieOf(req, kCookie));
    if (!s) {
        // A page view can be sent to the login form without loss, but a post would vanish silently
        // behind such a redirect. It gets a 403 that says the change was not made.
        if (change) send(res, 403, shell("Log in first", refusal("this change was not made: you are not logged in (or your session expired after 30 idle minutes)") +
                                                           "<p><a href=\"/desk/login\">Log in</a></p>", nullptr));
        else res.set_redirect("/desk/login", 303);
        return std::nullopt;
    }
    if (change && !OperatorLogin::TokenMatches(*s, req.get_param_value("csrf"))) {
        send(res, 403, shell("Refused", refusal("this change was not made: its form did not come from this session's page (CSRF token missing or wrong); reload the page and try again"), &*s));
        return std::nullopt;
    }
    return s;
}

// The message is plain text, empty for a first visit. The maxlength limits in the form bind only
// the browser, so logIn() tests the password's length itself.
void DeskPage::loginPage(httplib::Response& res, int status, const std::string& message) {
    send(res, status,
         shell("Log in",
               (message.empty() ? "" : refusal(message)) +
                   "<form class=\"panel\" method=\"post\" action=\"/desk/login\">"
                   "<p><label>Operator<br><input name=\"name\" id=\"name\" autocomplete=\"username\" required maxlength=\"32\"></label></p>"
                   "<p><label>Password<br><input name=\"password\" id=\"password\" type=\"password\" autocomplete=\"current-password\" required maxlength=\"256\"></label></p>"
                   "<p><button id=\"logIn\">Log in</button></p></form>"
                   "<p class=\"muted\">Accounts are made on the desk's machine: <code>hexdesk operator --data DIR NAME</code>.</p>",
               nullptr));
}

// The order goes from cheap to costly: the address wait, then a place among the logins in
// progress, then the account's delay, and the password last. An address that must wait is turned
// away before it takes up a place.
void DeskPage::logIn(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.get_param_value("name");
    const std::string password = req.get_param_value("password");
    const std::string address = addressOf_(req);
    // Guessing slows down with each failure: an address waits its turn (refused until then), an
    // account's attempts wait before the password is looked at (at most 2 s: nobody is shut out).
    auto wait = login_.AddressWait(address);
    if (wait.count() > 0) {
        // Rounds up to whole seconds, so the reply does not invite a retry too early: 1200 gives
        // (1200 + 999) / 1000 = 2, and 1000 gives 1.
        std::string seconds = std::to_string((wait.count() + 999) / 1000);
        res.set_header("Retry-After", seconds);
        return loginPage(res, 429, "too many failed logins from this address: try again in " + seconds + " s");
    }
    // fetch_add returns the count before this login. With four already inside, the fifth reads 4,
    // gives its place back and is refused. Adding and testing in one atomic step keeps two threads
    // from both taking the last place.
    if (loggingIn_.fetch_add(1) >= kLoginsAtOnce) {
        loggingIn_--;
        res.set_header("Retry-After", "2");
        return loginPage(res, 503, "other logins are being checked: try again in a few seconds");
    }
    // Gives the place back on every way out from here on, including an exception. It is declared
    // after the refusal above, which has already undone its own count, so no login is subtracted
    // twice.
    struct Leave {
        std::atomic<int>& n;
        ~Leave() { n--; }
    } leave{loggingIn_};
    // The sleep holds a server thread, which is why the number of logins that get this far is
    // capped just above.
    std::this_thread::sleep_for(login_.AccountDelay(name));
    // A password over 256 characters is never handed to LogIn() and gets the same answer as a
    // wrong one. The reply does not tell whether the name or the password was at fault.
    auto s = password.size() <= 256 ? login_.LogIn(name, password, address) : std::nullopt;
    if (!s) return loginPage(res, 401, "wrong operator name or password");
    // A new id at every login: an id someone planted before it is worth nothing after.
    res.set_header("Set-Cookie", std::string(kCookie) + "=" + s->id + "; Path=/desk; Secure; HttpOnly; SameSite=Strict");
    // The 303 makes the browser fetch the list with a GET, so reloading that page does not send
    // the password again.
    res.set_redirect("/desk/", 303);
}

// The filters travel in the query string, so a filtered list can be reloaded or bookmarked. An
// empty field means no limit on that column, and an unknown value is refused rather than ignored.
void DeskPage::requests(const httplib::Request& req, httplib::Response& res, const Session& s) {
    RequestFilter f;
    f.state = req.get_param_value("state");
    f.kind = req.get_param_value("kind");
    f.installId = req.get_param_value("install");
    f.from = req.get_param_value("from");
    f.to = req.get_param_value("to");
    const std::string pageText = req.get_param_value("page");
    std::string problem;
    if (!f.state.empty() && !kStates.count(f.state)) problem = "state is one of received, held, approved, refused, paid";
    else if (!f.kind.empty() && !kKinds.count(f.kind)) problem = "kind is cash or giftCard";
    else if (!f.installId.empty() && !isId(f.installId)) problem = "an install id is 1 to 64 letters, digits, '_' or '-'";
    else if ((!f.from.empty() && !isDate(f.from)) || (!f.to.empty() && !isDate(f.to))) problem = "dates are written YYYY-MM-DD";
    else if (!pageText.empty()) {
        // At most six digits, so std::stoi cannot overflow. The operator counts pages from 1 and
        // the filter from 0: "3" becomes 2, while "0" becomes -1 and is refused.
        if (pageText.size() > 6 || pageText.find_first_not_of("0123456789") != std::string::npos) problem = "page is a number from 1";
        else if ((f.page = std::stoi(pageText) - 1) < 0) problem = "page is a number from 1";
    }
    auto option = [](const std::string& value, const std::string& chosen, const std::string& label) {
        return "<option value=\"" + Escape(value) + "\"" + (value == chosen ? " selected" : "") + ">" + Escape(label) + "</option>";
    };
    // The form is built before the problem is reported, so a refused filter comes back with what
    // the operator typed still in its text fields.
    std::string body = "<form class=\"panel filters\" method=\"get\" action=\"/desk/\"><label>State<select name=\"state\" id=\"state\">" +
                       option("", f.state, "any");
    for (const char* state : {"received", "held", "approved", "refused", "paid"}) body += option(state, f.state, state);
    body += "</select></label><label>Kind<select name=\"kind\" id=\"kind\">" + option("", f.kind, "any") +
            option("cash", f.kind, "cash") + option("giftCard", f.kind, "gift card") + "</select></label>";
    body += "<label>Install<input name=\"install\" id=\"install\" maxlength=\"64\" value=\"" + Escape(f.installId) + "\"></label>";
    body += "<label>From<input name=\"from\" id=\"from\" type=\"date\" value=\"" + Escape(f.from) + "\"></label>";
    body += "<label>To<input name=\"to\" id=\"to\" type=\"date\" value=\"" + Escape(f.to) + "\"></label>";
    body += "<button id=\"filter\">Show</button></form>";
    // Leaves before the store is asked, so the lookup below runs only with values that passed the
    // checks, and with a page of 0 or more.
    if (!problem.empty()) return send(res, 400, shell("Requests", refusal("nothing was looked up: " + problem) + body, &s));

    // Asks for one row more than a page shows. If 51 come back there is an older page: the extra
    // row is dropped and the "Older" link appears. With exactly 50 there is none, and no separate
    // count is needed.
    auto rows = store_.Page(f, kPerPage, kPerPage + 1);
    const bool more = int(rows.size()) > kPerPage;
    if (more) rows.pop_back();
    body += "<div class=\"panel\"><table id=\"requests\"><tr><th>Received (UTC)</th><th>Request</th><th>Kind</th>"
            "<th>Amount</th><th>State</th><th class=\"wide\">Why held</th></tr>";
    for (const DeskRequest& r : rows) {
        body += "<tr><td>" + Escape(r.receivedAt) + "</td><td><a href=\"/desk/request/" + Escape(Html::Query(r.requestId)) +
                "\">" + Escape(r.requestId) + "</a></td><td>" + Escape(r.kind) + "</td><td>" + Escape(amountOf(r)) + "</td><td>" +
                pill(r.state) + "</td><td class=\"wide muted\">" + Escape(r.reason) + "</td></tr>";
    }
    if (rows.empty()) body += "<tr><td colspan=\"6\" class=\"muted\">No request matches.</td></tr>";
    body += "</table>";
    // Takes the page counted from 0 and writes it counted from 1, carrying the filters along. From
    // page 3 with state held, "Older" gets link(3) and leads to ?page=4&state=held. Values are
    // first encoded for the query; then the whole address is escaped for the attribute, since it
    // contains "&".
    auto link = [&](int page, const char* label, const char* id) {
        std::string q = "?page=" + std::to_string(page + 1);
        for (auto [key, value] : {std::pair{"state", f.state}, {"kind", f.kind}, {"install", f.installId}, {"from", f.from}, {"to", f.to}})
            if (!value.empty()) q += std::string("&") + key + "=" + Html::Query(value);
        return "<a id=\"" + std::string(id) + "\" href=\"/desk/" + Escape(q) + "\">" + label + "</a> ";
    };
    body += "<p>Page " + std::to_string(f.page + 1) + " ";
    if (f.page > 0) body += link(f.page - 1, "Newer", "newer");
    if (more) body += link(f.page + 1, "Older", "older");
    body += "</p></div>";
    send(res, 200, shell("Requests", body, &s));
}

// Shows one request, both for a plain view and as the answer to a decision. The record is read
// anew here, so after decide() the page shows the state that now holds. The message is finished
// HTML and is not escaped again.
void DeskPage::request(const std::string& id, httplib::Response& res, const Session& s, const std::string& message) {
    auto r = store_.Find(id);
    if (!r) return send(res, 404, shell("No such request", refusal("no request " + id) + "<p><a href=\"/desk/\">All requests</a></p>", &s));
    std::string body = message;
    body += "<div class=\"panel\"><p>" + pill(r->state) + "</p><table id=\"summary\">";
    auto row = [&](const char* label, const std::string& value) {
        body += std::string("<tr><th>") + label + "</th><td>" + Escape(value) + "</td></tr>";
    };
    row("Request", r->requestId);
    row("Install", r->installId);
    row("Kind", r->kind);
    row(r->kind == "cash" ? "Amount" : "Channel", amountOf(*r));
    row("Coins", std::to_string(r->coins));
    row("Payout address", r->email);
    row("From network address", r->address);
    row("Received (UTC)", r->receivedAt);
    row("Note to the player", r->note);
    row("Posts of its id with another body", std::to_string(store_.ConflictsOf(r->requestId)));
    body += "</table></div>";
    if (!r->reason.empty()) {
        body += "<div class=\"panel\"><h2>Why it is held</h2><ul id=\"reasons\">";
        // The reason is one string with its parts joined by "; ". "late; twice" gives "late" from
        // 0 to 4, goes on at 6 past the two separator characters, and gives "twice". Without a
        // separator the whole text becomes a single item.
        size_t at = 0;
        while (at <= r->reason.size()) {
            size_t end = r->reason.find("; ", at);
            if (end == std::string::npos) end = r->reason.size();
            body += "<li>" + Escape(r->reason.substr(at, end - at)) + "</li>";
            at = end + 2;
        }
        body += "</ul></div>";
    }
    const std::string action = "/desk/request/" + Html::Query(r->requestId) + "/";
    std::string forms;
    // The buttons follow from the state, so a state with no open decision gets no "Decide" panel.
    // Command words go into the address and the id unescaped and must stay plain lower-case words;
    // any besides refuse and approve would be labelled "Mark paid".
    for (const std::string& command : DeskDecisions::Open(r->state)) {
        if (command == "refuse")
            forms += "<form method=\"post\" action=\"" + Escape(action) + "refuse\">" + csrfField(s) +
                     "<p><label>Why it is refused (the player reads this)<br><textarea name=\"note\" id=\"note\" rows=\"2\" required maxlength=\"" +
                     std::to_string(DeskDecisions::kMaxNote) + "\"></textarea></label></p><button class=\"danger\" id=\"refuse\">Refuse</button></form>";
        else
            forms += "<form class=\"inline\" method=\"post\" action=\"" + Escape(action) + command + "\">" + csrfField(s) +
                     "<button id=\"" + command + "\">" + (command == "approve" ? "Approve" : "Mark paid") + "</button></form> ";
    }
    if (!forms.empty()) body += "<div class=\"panel\"><h2>Decide</h2>" + forms + "</div>";
    body += "<div class=\"panel\"><h2>History</h2><table id=\"history\"><tr><th>At (UTC)</th><th>State</th><th>Who</th><th>Note</th></tr>";
    for (const DeskEvent& e : store_.History(r->requestId))
        body += "<tr><td>" + Escape(e.at) + "</td><td>" + pill(e.state) + "</td><td>" + Escape(e.who) + "</td><td>" + Escape(e.note) + "</td></tr>";
    body += "</table></div>";
    // The false argument makes a parse failure yield a discarded value instead of an exception.
    // Such a value is not an object, so the evidence panel is left out, and the record panel below
    // falls back to the raw body.
    nlohmann::json record = nlohmann::json::parse(r->body, nullptr, false);
    if (record.is_object() && record.contains("evidence"))
        body += "<div class=\"panel\"><h2>Evidence</h2><pre id=\"evidence\">" + Escape(record["evidence"].dump(2)) + "</pre></div>";
    body += "<div class=\"panel\"><h2>Record as it arrived</h2><pre id=\"record\">" +
            Escape(record.is_discarded() ? r->body : record.dump(2)) + "</pre></div>";
    send(res, 200, shell("Request " + r->requestId, body, &s));
}

// Checks id and command before anything reaches the store, and hands the operator's name to Take()
// along with the note. The note is read for each command, though only the refuse form has a field
// for it.
void DeskPage::decide(const httplib::Request& req, httplib::Response& res, const Session& s) {
    const std::string id = req.matches[1], command = req.matches[2];
    if (!isId(id)) return send(res, 400, shell("Not a request id", refusal("a request id is 1 to 64 letters, digits, '_' or '-'"), &s));
    if (!DeskDecisions::IsDecision(command))
        return send(res, 400, shell("Unknown decision", refusal("the decisions are approve, refuse and paid"), &s));
    // An empty string means the decision was taken; otherwise the text says why not and is shown
    // above the request.
    std::string refused = DeskDecisions::Take(store_, command, id, req.get_param_value("note"), s.name);
    if (!refused.empty()) {
        request(id, res, s, refusal("nothing changed: " + refused));
        // request() may already have answered 404 for an unknown id, and that must stand. Only a
        // page that was found turns into 409, the sign that its state did not allow the decision.
        if (res.status == 200) res.status = 409;
        return;
    }
    request(id, res, s, "<p class=\"ok\" id=\"done\">" + Escape(id + " " + DeskDecisions::StateOf(command) + " by " + s.name) + "</p>");
}

void DeskPage::contacts(httplib::Response& res, const Session& s) {
    std::string body = "<div class=\"panel\"><table id=\"contacts\"><tr><th>At (UTC)</th><th>Install</th><th>Message</th></tr>";
    auto messages = store_.Contacts(200);
    for (const DeskContact& c : messages) {
        // A contact record holds the player's address, a subject and the text; anything else is shown whole.
        nlohmann::json record = nlohmann::json::parse(c.body, nullptr, false);
        // The raw body is the fallback, so a message that is not JSON, or has no content text,
        // still reaches the operator in full.
        std::string text = c.body;
        // Gives an empty string when the record is not an object, the key is absent or its value
        // is not a string. Testing in that order keeps get() from throwing on an odd record.
        auto field = [&](const char* name) {
            return record.is_object() && record.contains(name) && record[name].is_string() ? record[name].get<std::string>() : "";
        };
        if (!field("content").empty()) text = field("email") + "\n" + field("subject") + "\n\n" + field("content");
        body += "<tr><td>" + Escape(c.at) + "</td><td>" + Escape(c.installId) + (c.signedByInstall ? "" : " <span class=\"warning\">(unsigned)</span>") +
                "<br><span class=\"muted\">" + Escape(c.address) + "</span></td><td><pre>" + Escape(text) + "</pre></td></tr>";
    }
    if (messages.empty()) body += "<tr><td colspan=\"3\" class=\"muted\">No message yet.</td></tr>";
    body += "</table><p class=\"muted\">The newest 200.</p></div>";
    send(res, 200, shell("Contact messages", body, &s));
}

// Draws the editor around the given text, which after a failed save is the operator's own and not
// the stored one, so no edit is lost. The message is finished HTML. It answers with status 200;
// saveDocument() changes that afterwards where a save failed.
void DeskPage::document(Which which, const std::string& text, const std::vector<DeskDocuments::Finding>& found,
                        const std::string& message, bool offerAnyway, httplib::Response& res, const Session& s) {
    std::string body = message;
    if (!found.empty()) {
        body += "<div class=\"panel\"><ul id=\"findings\">";
        for (const auto& f : found)
            body += std::string("<li class=\"") + (f.error ? "error" : "warning") + "\">" +
                    (f.line > 0 ? "line " + std::to_string(f.line) + ", column " + std::to_string(f.column) + ": " : "") +
                    (f.error ? "error: " : "warning: ") + Escape(f.text) + "</li>";
        body += "</ul></div>";
    }
    // The line break right after the textarea tag is needed: HTML drops the first one there, so
    // without it a document beginning with an empty line would lose that line on each round trip.
    body += "<form class=\"panel\" method=\"post\" action=\"/desk/documents/" + std::string(pathOf(which)) + "\">" + csrfField(s) +
            "<p class=\"muted\">" + DeskDocuments::FileName(which) + ", served to every game as soon as it is saved. "
            "A document with an error is never saved.</p>"
            "<textarea name=\"text\" id=\"text\" rows=\"24\" spellcheck=\"false\">\n" + Escape(text) + "</textarea>"
            "<p><button class=\"quiet\" name=\"action\" value=\"check\" id=\"check\">Check</button> "
            "<button name=\"action\" value=\"save\" id=\"save\">Save</button>";
    // The hidden hash ties the consent to this exact text. If the operator edits the text before
    // saving, the hash no longer matches and saveDocument() shows the warnings of the new text
    // first.
    if (offerAnyway)
        body += " <input type=\"hidden\" name=\"warnings_seen\" value=\"" + engine::Signing::Sha256Hex(text) +
                "\"><button name=\"action\" value=\"save\" id=\"saveAnyway\">Save with these warnings</button>";
    body += "</p></form>";
    send(res, 200, shell(which == Which::Remote ? "Remote configuration" : "Reward document", body, &s));
}

void DeskPage::saveDocument(Which which, const httplib::Request& req, httplib::Response& res, const Session& s) {
    // A browser sends a text area's lines ended by CR LF: the documents keep the game's LF.
    std::string text;
    const std::string sent = req.get_param_value("text");
    // Skips a CR only when an LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays for the
    // check to judge. Checking, hashing and saving all use this cleaned text, so the hash from the
    // warnings page matches when the browser sends its CR LF again.
    for (size_t i = 0; i < sent.size(); ++i)
        if (!(sent[i] == '\r' && i + 1 < sent.size() && sent[i + 1] == '\n')) text += sent[i];
    const std::string action = req.get_param_value("action");
    auto found = DeskDocuments::Check(which, text);
    bool errors = false, warnings = false;
    // The conditional picks one of the two variables itself, not its value, so each finding sets
    // either errors or warnings.
    for (const auto& f : found) (f.error ? errors : warnings) = true;
    // A check ends here and writes nothing. With warnings alone it already offers the button to
    // save with them, which spares the operator a first refused save.
    if (action == "check") {
        document(which, text, found, errors ? refusal("it does not check: it would not be saved") : warnings ? "" : "<p class=\"ok\" id=\"checked\">It checks clean.</p>",
                 !errors && warnings, res, s);
        return;
    }
    if (action != "save") return send(res, 400, shell("Refused", refusal("the form's action is check or save"), &s));
    // Comes before the test of warnings_seen, so accepting warnings cannot carry a document with
    // errors through.
    if (errors) {
        document(which, text, found, refusal("not saved: the document has errors; the games still get the one saved before"), false, res, s);
        res.status = 422;
        return;
    }
    // Warnings are shown before anything is saved: the operator saves again, having read them.
    if (warnings && req.get_param_value("warnings_seen") != engine::Signing::Sha256Hex(text)) {
        document(which, text, found, "<p class=\"warning\" id=\"readWarnings\">Not saved yet: read the warnings, then save with them.</p>", true, res, s);
        return;
    }
    std::vector<DeskDocuments::Finding> saved;
    // Save() fills its own list of findings, and on failure that list is shown instead of the
    // earlier one. The status is set after document(), which would otherwise put it back to 200.
    if (!documents_.Save(which, text, saved)) {
        document(which, text, saved, refusal("not saved"), false, res, s);
        res.status = 500;
        return;
    }
    // Reached only after a successful save. The payout desk is told the hash of the new reward
    // document, and the change log names the operator, the file and the same hash, so an entry can
    // be matched to the exact text.
    const std::string sha = engine::Signing::Sha256Hex(text);
    if (which == Which::Reward) desk_.ServeReward(sha);
    store_.RecordChange(s.name, std::string("saved ") + DeskDocuments::FileName(which) + " (sha256 " + sha + ")", PayoutDesk::Now());
    std::string saidSaved = "<p class=\"ok\" id=\"saved\">Saved by " + Escape(s.name) + "; served from now on.";
    if (which == Which::Reward)
        saidSaved += " Games download it when the remote configuration's config_version is raised; until then their requests are held as earned under another document.";
    // The findings are passed on once more, so warnings the operator accepted stay in view beside
    // the confirmation.
    document(which, text, found, saidSaved + "</p>", false, res, s);
}
