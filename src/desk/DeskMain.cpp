// hexdesk: the operator's payout desk (README, "The payout desk").
#include "desk/DeskFolder.h"
#include "desk/DeskServer.h"
#include "desk/DeskStore.h"
#include "desk/PayoutDesk.h"
#include "engine/Signing.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* kUsage =
    "usage:\n"
    "  hexdesk serve   --data DIR --listen HOST:PORT [--cert PEM --key PEM] [--postgres URL] [--behind-proxy]\n"
    "  hexdesk pubkey  --data DIR\n"
    "  hexdesk list    --data DIR [--state STATE] [--postgres URL]\n"
    "  hexdesk show    --data DIR ID [--postgres URL]\n"
    "  hexdesk approve --data DIR ID [--by NAME] [--postgres URL]\n"
    "  hexdesk refuse  --data DIR ID --note TEXT [--by NAME] [--postgres URL]\n"
    "  hexdesk paid    --data DIR ID [--by NAME] [--postgres URL]\n"
    "  hexdesk export  --data DIR [--postgres URL]\n"
    "States: received, held, approved, refused, paid. Changes are recorded with who (--by, else\n"
    "the login name) and when. PORT 0 picks a free port; the first line printed names it.\n";

int usage(const std::string& problem) {
    std::cerr << "hexdesk: " << problem << "\n" << kUsage;
    return 2;
}

std::string loginName() {
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
    return "uid " + std::to_string(getuid());
}

// The operator's decisions: which states each takes a request from.
struct Decision {
    const char* to;
    std::vector<std::string> from;
    const char* takes;
};
const std::map<std::string, Decision> kDecisions = {
    {"approve", {"approved", {"received", "held"}, "a received or held request"}},
    {"refuse", {"refused", {"received", "held", "approved"}, "a request not yet refused or paid"}},
    {"paid", {"paid", {"approved"}, "an approved request"}},
};

nlohmann::ordered_json fullRecord(DeskStore& store, const DeskRequest& r) {
    nlohmann::ordered_json out = PayoutDesk::Summary(r);
    out["installId"] = r.installId;
    out["email"] = r.email;
    out["address"] = r.address;
    out["receivedAt"] = r.receivedAt;
    out["note"] = r.note;
    out["conflictingPosts"] = store.ConflictsOf(r.requestId);
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (const DeskEvent& e : store.History(r.requestId))
        history.push_back({{"state", e.state}, {"who", e.who}, {"at", e.at}, {"note", e.note}});
    out["history"] = history;
    out["record"] = nlohmann::ordered_json::parse(r.body, nullptr, false);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("name a command");
    std::string command = argv[1];
    if (command != "serve" && command != "pubkey" && command != "list" && command != "export" && command != "show" &&
        !kDecisions.count(command))
        return usage("unknown command " + command);
    std::map<std::string, std::string> flags;
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--behind-proxy") flags[a] = "1";
        else if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return usage(a + " needs a value");
            flags[a] = argv[++i];
        } else
            words.push_back(a);
    }
    for (const auto& [flag, value] : flags)
        if (flag != "--data" && flag != "--listen" && flag != "--cert" && flag != "--key" && flag != "--postgres" &&
            flag != "--state" && flag != "--note" && flag != "--by" && flag != "--behind-proxy")
            return usage("unknown option " + flag);
    if (!flags.count("--data")) return usage("--data DIR is needed: the desk's folder (its key, its documents)");
    const std::string dir = flags["--data"];

    if (command == "serve") {
        DeskServerOptions o;
        o.dataDir = dir;
        o.postgresUrl = flags["--postgres"];
        o.behindProxy = flags.count("--behind-proxy") > 0;
        o.certFile = flags["--cert"];
        o.keyFile = flags["--key"];
        if (o.certFile.empty() != o.keyFile.empty()) return usage("--cert and --key go together");
        std::string listen = flags.count("--listen") ? flags["--listen"] : "127.0.0.1:8443";
        auto colon = listen.rfind(':');
        if (colon == std::string::npos) return usage("--listen takes HOST:PORT");
        o.host = listen.substr(0, colon);
        try {
            o.port = std::stoi(listen.substr(colon + 1));
        } catch (...) {
            return usage("--listen takes HOST:PORT, the port a number");
        }
        if (o.port < 0 || o.port > 65535) return usage("the port is 0 to 65535");
        return ServeDesk(o);
    }
    if (command == "pubkey") {
        std::string error;
        auto secret = DeskFolder(dir).SecretKey(error);
        if (!secret) {
            std::cerr << "hexdesk: " << error << "\n";
            return 1;
        }
        std::cout << engine::Signing::Base64(engine::Signing::PublicKeyOf(*secret)) << "\n";
        return 0;
    }

    std::string error;
    auto store = OpenDeskStore(dir, flags["--postgres"], error);
    if (!store) {
        std::cerr << "hexdesk: " << error << "\n";
        return 1;
    }
    try {
        if (command == "list") {
            for (const DeskRequest& r : store->List(flags["--state"])) std::cout << PayoutDesk::Summary(r).dump() << "\n";
            return 0;
        }
        if (command == "export") {
            for (const DeskRequest& r : store->List("")) std::cout << fullRecord(*store, r).dump() << "\n";
            return 0;
        }
        if (words.size() != 1) return usage(command + " takes one request id");
        const std::string id = words[0];
        auto request = store->Find(id);
        if (!request) {
            std::cerr << "hexdesk: no request " << id << " (hexdesk list shows them)\n";
            return 1;
        }
        if (command == "show") {
            std::cout << fullRecord(*store, *request).dump(2) << "\n";
            return 0;
        }
        const Decision& d = kDecisions.at(command);
        std::string note = flags["--note"];
        if (command == "refuse" && note.empty()) return usage("refuse needs --note TEXT: the player is told why");
        std::string who = flags.count("--by") ? flags["--by"] : loginName();
        if (!store->Decide(id, d.from, d.to, note, who, PayoutDesk::Now())) {
            std::cerr << "hexdesk: request " << id << " is " << store->Find(id)->state << "; " << command << " takes "
                      << d.takes << "\n";
            return 1;
        }
        std::cout << id << " " << d.to << " by " << who << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "hexdesk: " << e.what() << "\n";
        return 1;
    }
}
