#pragma once
#include "Ppc/ExchangeTimeline.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Sequence.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Redemption requests on their way to the feedback service. A request is stored in the same
// commit as its debit, posted only once that commit is in, and posted again (at every start,
// and after a wait that doubles each time) until the service takes it with a 2xx. Only a
// refusal the desk signed ends it otherwise: the debit comes back, and the request is kept as
// refused. Each post carries the request's id as "Idempotency-Key" and in its record, so the
// service can drop a repeat: a kill after the service took it but before its answer was
// stored sends it once more.
//
// A request the service took stays, to be asked about: the payout desk says whether it is
// paid, still undecided, or refused (which gives the debit back as a refusal of the post does).
//
// Each request is a key of its own, read once per run and kept in memory: a retry costs the
// same with one request waiting or thousands, and only a few posts are under way at a time.
class RequestOutbox : public engine::Component {
public:
    static constexpr const char* KEY_PREFIX = "k_exc_outbox."; // + id: "record tier state\n" + body
    static constexpr const char* KEY_OUTBOX = "k_exc_outbox";  // older builds' JSON list, moved into the keys
    static constexpr const char* kRetrySetting = "feedback.retrySeconds"; // the first wait
    static constexpr double kRetryDefault = 5;
    static constexpr double kRetryMaxSeconds = 600;
    static constexpr int kInFlight = 2;
    static constexpr double kStartDelaySeconds = 1; // from the start of the Game screen to its first post
    static constexpr double kDeskReadSeconds = 60;  // the desk is asked about its requests at most this often

    // What the payout desk has said of a request the service took.
    enum class Desk { NotTaken = 0, Taken = 2, Answered = 3, Paid = 4 }; // stored as these numbers

    struct Request {
        std::string id;
        int record = -1;      // its place in the request list ("k_exchange_record")
        int tier = -1;        // the cash tier asked for; -1 for a gift card
        std::string body;     // the feedback record, sent as it stands
        bool refused = false; // the desk refused it and the debit came back: not sent again
        Desk desk = Desk::NotTaken;
    };

    // The stored requests, oldest first, those committed since the last look included.
    static std::vector<Request> Stored();
    // Reads older builds' list; `problem` says what was skipped, empty when nothing was.
    static std::vector<Request> Parse(const std::string& text, std::string& problem);
    // A new request id: 128 bits from the system's source.
    static std::string NewId();
    // Adds a request to the store's pending writes, to be committed with its debit; false (and
    // nothing written) when its body is not valid UTF-8.
    static bool Add(const Request& request);

    // The player's words for a request the service has not taken yet, or refused; empty once
    // delivered (and for requests from before the outbox).
    static std::string DeliveryOf(const std::vector<Request>& stored, int record);
    static constexpr const char* kNotSentYet = "Not sent yet";
    static constexpr const char* kRefused = "Refused";
    // The status of a requested cash tier as every screen shows it: the days' timeline, held at
    // Processing until the service takes the request, and after the desk's answer as it says.
    std::optional<ExchangeTimeline::Evaluation> EvaluateTier(int tier, const std::string& recordTime);
    // What the desk said of the request at `record`.
    static Desk RecordDesk(const std::vector<Request>& stored, int record);
    // Asks the desk about each request it has not decided (refusals and payments settle here),
    // unless it was asked less than a minute ago; the answers come on later frames.
    void ReadDeskStates();
    // Told when an answer of the desk changed a request, for the screens that show it.
    static inline engine::Event<> OnDeskAnswer;

    static constexpr const char* kReceivedTip = "Your request was received.";

    // The live outbox, on the feedback post's host.
    static RequestOutbox& Host();
    // Takes in requests committed since, and starts carrying those not refused nor under way;
    // with a delay, from a frame after it.
    void Resume(double afterSeconds = 0);

private:
    // The status the player sees once the desk has answered: Succeed only when it paid; any
    // other answer stops at Pending, with nothing left to count down.
    static void ApplyDesk(Desk desk, int& status, std::string& target);
    // Takes in what was committed since the last look; only new keys are read.
    void refresh();
    void pump();
    engine::Sequence deliver(std::string id);
    engine::Sequence postOnce(const Request& request, std::shared_ptr<struct PostResult> result);
    bool settleDelivery(const std::string& id);
    bool settleRefusal(const std::string& id); // false when the refund could not be saved
    engine::Sequence readDeskStates(std::vector<std::string> ids);
    bool settleDesk(const std::string& id, Desk desk); // false when nothing changed
    Request* find(const std::string& id);

    std::vector<Request> requests_;
    std::set<std::string> known_;   // ids in requests_
    std::deque<std::string> queue_; // waiting for a free post
    std::set<std::string> queued_;  // in queue_ or under way
    int inFlight_ = 0;
    double wait_ = 0;               // the back-off shared by the posts; 0 until the first failure
    bool reading_ = false;          // the desk is being asked
    double lastRead_ = -kDeskReadSeconds;
};
