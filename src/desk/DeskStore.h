#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One redemption as the desk keeps it: what the record asked for, how it was sorted, and the
// record itself exactly as it arrived.
struct DeskRequest {
    std::string requestId;
    std::string installId;
    std::string kind; // "cash" or "giftCard"
    int tier = -1;
    double amount = 0;
    std::string channel;
    long long coins = 0;
    std::string email;
    std::string address; // the network address it came from
    std::string state;   // received, held, approved, refused, paid
    std::string reason;  // why it is held; "" when received
    std::string note;    // the operator's words with a refusal
    std::string receivedAt;
    std::string bodySha256;
    std::string body;
    std::string registerKey; // the install's key, kept with this request when it has none yet
};

// Who changed what, and when: every state a request takes is one line.
struct DeskEvent {
    std::string requestId;
    std::string state;
    std::string who;
    std::string at;
    std::string note;
};

// A contact-us message as it arrived.
struct DeskContact {
    std::string installId;
    bool signedByInstall = false;
    std::string address, at, body;
};

// Which requests a page of the operator's list shows: every field "" for any; dates are
// "YYYY-MM-DD", both ends included. Newest first.
struct RequestFilter {
    std::string state, kind, installId, from, to;
    int page = 0; // 0-based
};

// The desk's database: SQLite in the data folder, or PostgreSQL. Every statement is prepared
// with its values bound; the request id is the primary key, so a race between two desks over
// one database is decided by the database.
class DeskStore {
public:
    virtual ~DeskStore() = default;

    // The key kept for an install (from its first signed redemption: DeskRequest::registerKey).
    virtual std::optional<std::string> KeyOf(const std::string& installId) = 0;
    // False when the id is taken already: the row kept is the first one.
    virtual bool Insert(const DeskRequest& request, const std::string& who) = 0;
    virtual std::optional<DeskRequest> Find(const std::string& requestId) = 0;
    // Whether another install has used this payout address, or come from this network address.
    virtual bool EmailUsedElsewhere(const std::string& email, const std::string& installId) = 0;
    virtual bool AddressUsedElsewhere(const std::string& address, const std::string& installId) = 0;
    // A post that reuses a request's id with another body: kept beside it, and the request held
    // while nobody has decided it.
    virtual void AddConflict(const std::string& requestId, const std::string& installId, const std::string& body,
                             const std::string& at) = 0;
    // The operator's decision: false when the request is not in one of `from`.
    virtual bool Decide(const std::string& requestId, const std::vector<std::string>& from, const std::string& to,
                        const std::string& note, const std::string& who, const std::string& at) = 0;
    virtual std::vector<DeskRequest> List(const std::string& state) = 0; // "" for all, oldest first
    virtual std::vector<DeskEvent> History(const std::string& requestId) = 0;
    virtual int ConflictsOf(const std::string& requestId) = 0;
    // Up to `limit` requests of `filter`'s page, `perPage` to a page.
    virtual std::vector<DeskRequest> Page(const RequestFilter& filter, int perPage, int limit) = 0;
    virtual std::vector<DeskContact> Contacts(int limit) = 0; // newest first
    // Operator accounts: the Argon2id hash string of each name's password.
    virtual void SetOperator(const std::string& name, const std::string& passwordHash, const std::string& at) = 0;
    virtual std::optional<std::string> PasswordHashOf(const std::string& name) = 0;
    // A change an operator made that is not a request's decision (a document saved).
    virtual void RecordChange(const std::string& who, const std::string& what, const std::string& at) = 0;
    virtual void AddContact(const std::string& installId, bool signedByInstall, const std::string& body,
                            const std::string& address, const std::string& at) = 0;
};

// The store at `postgresUrl`, or else the SQLite database in `dataDir`; none (and `error` says
// why and what to do) when it cannot be opened.
std::unique_ptr<DeskStore> OpenDeskStore(const std::string& dataDir, const std::string& postgresUrl, std::string& error);
