#pragma once
#include "desk/DeskStore.h"

#include <functional>
#include <mutex>

// The statements of the desk, the same for SQLite and PostgreSQL: the two differ only in how a
// statement runs (Run) and in the tables' first creation. Placeholders are written $1, $2 ...;
// values are always bound, never written into the text.
class SqlDeskStore : public DeskStore {
public:
    using Row = std::vector<std::optional<std::string>>;
    using Params = std::vector<std::string>;

    std::optional<std::string> KeyOf(const std::string& installId) override;
    bool Insert(const DeskRequest& request, const std::string& who) override;
    std::optional<DeskRequest> Find(const std::string& requestId) override;
    bool EmailUsedElsewhere(const std::string& email, const std::string& installId) override;
    bool AddressUsedElsewhere(const std::string& address, const std::string& installId) override;
    void AddConflict(const std::string& requestId, const std::string& installId, const std::string& body,
                     const std::string& at) override;
    bool Decide(const std::string& requestId, const std::vector<std::string>& from, const std::string& to,
                const std::string& note, const std::string& who, const std::string& at) override;
    std::vector<DeskRequest> List(const std::string& state) override;
    std::vector<DeskEvent> History(const std::string& requestId) override;
    int ConflictsOf(const std::string& requestId) override;
    std::vector<DeskRequest> Page(const RequestFilter& filter, int perPage, int limit) override;
    std::vector<DeskContact> Contacts(int limit) override;
    void SetOperator(const std::string& name, const std::string& passwordHash, const std::string& at) override;
    std::optional<std::string> PasswordHashOf(const std::string& name) override;
    void RecordChange(const std::string& who, const std::string& what, const std::string& at) override;
    void AddContact(const std::string& installId, bool signedByInstall, const std::string& body,
                    const std::string& address, const std::string& at) override;

protected:
    // Runs one statement; its rows go to `rows` (when given); the count of rows it changed is
    // returned. Throws std::runtime_error with the database's message.
    virtual long Run(const std::string& sql, const Params& params, std::vector<Row>* rows = nullptr) = 0;
    // Runs `work` as one transaction, committed durably before it returns; rolled back on a throw.
    virtual void Transaction(const std::function<void()>& work) = 0;
    // The request and its first event, inside the caller's transaction.
    bool InsertRow(const DeskRequest& request, const std::string& who);
    // The tables and indexes every store shares; `serialKey` is the event table's key column.
    static std::vector<std::string> Schema(const std::string& serialKey);

private:
    static DeskRequest requestOf(const Row& row);
};
