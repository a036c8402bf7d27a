#pragma once
#include "engine/Component.h"
#include "engine/Sequence.h"

#include <set>
#include <string>
#include <vector>

// Redemption requests on their way to the feedback service. A request is stored in the same
// commit as its debit, posted only once that commit is in, and posted again (at every start,
// and after a wait that doubles each time) until the service answers 2xx. A refusal (4xx) is
// logged and ends it. Each post carries the request's id as "Idempotency-Key", so the service
// can drop a repeat: a kill after the service took it but before its answer was stored sends
// it once more.
class RequestOutbox : public engine::Component {
public:
    static constexpr const char* KEY_OUTBOX = "k_exc_outbox"; // a JSON list of the requests below
    static constexpr const char* kRetrySetting = "feedback.retrySeconds"; // the first wait
    static constexpr double kRetryDefault = 5;
    static constexpr double kRetryMaxSeconds = 600;

    struct Request {
        std::string id;
        int record = -1;      // its place in the request list ("k_exchange_record")
        std::string body;     // the feedback record, sent as it stands
        bool refused = false; // the service answered 4xx: not sent again
    };

    // The stored requests; entries this game did not write are skipped and logged.
    static std::vector<Request> Stored();
    // Reads the stored text; `problem` says what was skipped, empty when nothing was.
    static std::vector<Request> Parse(const std::string& text, std::string& problem);
    // Adds a request to the store's pending writes, to be committed with its debit; its id.
    static std::string Add(int record, const std::string& body);
    // The player's words for a request the service has not taken yet, or refused; empty once
    // delivered (and for requests from before the outbox).
    static std::string DeliveryOf(const std::vector<Request>& stored, int record);
    static constexpr const char* kNotSentYet = "Not sent yet";
    static constexpr const char* kNotAccepted = "Not accepted";

    // The live outbox, on the feedback post's host.
    static RequestOutbox& Host();
    // Starts carrying every stored request that is not refused and not under way.
    void Resume();

private:
    engine::Sequence deliver(std::string id);
    static void store(const std::vector<Request>& requests);
    std::set<std::string> underWay_;
};
