// hexdesk: the operator's payout desk (README, "The payout desk").
#include "desk/DeskDecisions.h"
#include "desk/DeskFolder.h"
#include "desk/DeskServer.h"
#include "desk/DeskStore.h"
#include "desk/OperatorLogin.h"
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
    "  hexdesk operator --data DIR NAME [--postgres URL]   (the password on standard input)\n"
    "States: received, held, approved, refused, paid. Changes are recorded with who (--by, else\n"
    "the login name) and when. The page is https://HOST:PORT/desk/ (operator makes its logins).\nPORT 0 picks a free port; the first line printed names it.\n";

// Exit code 2 stands for a wrongly given command line; failures in the work itself return 1.
int usage(const std::string& problem) {
    std::cerr << "hexdesk: " << problem << "\n" << kUsage;
    return 2;
}

// A user id without an entry in the password database, as can happen in a container, is recorded
// by its number.
std::string loginName() {
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
    return "uid " + std::to_string(getuid());
}

// The password comes on standard input, never on the command line (where ps would show it).
int setOperator(DeskStore& store, const std::string& name) {
    // The name is checked before the password is asked for, so a bad name costs no typing.
    std::string problem = OperatorLogin::CheckName(name);
    if (!problem.empty()) return usage(problem);
    std::string password;
    // The prompt appears only when someone types at a terminal, and on standard error, so piped
    // use stays quiet and standard output holds only the result.
    if (isatty(STDIN_FILENO)) std::cerr << "password for " << name << ": " << std::flush;
    std::getline(std::cin, password);
    // Input with Windows line ends leaves a carriage return that getline keeps; it would otherwise
    // become part of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    problem = OperatorLogin::CheckPassword(password);
    if (!problem.empty()) {
        std::cerr << "hexdesk: " << problem << "; nothing changed\n";
        return 1;
    }
    // The store is handed the hash, not the password itself.
    store.SetOperator(name, OperatorLogin::Hash(password), PayoutDesk::Now());
    std::cout << "operator " << name << " can log in to the desk's page\n";
    return 0;
}

} // namespace

// Sorts the arguments into flags and plain words, then runs one command. serve and pubkey return
// before a store is opened here; the others open it, work on it directly and need no running
// server.
int main(int argc, char** argv) {
    if (argc < 2) return usage("name a command");
    std::string command = argv[1];
    if (command != "serve" && command != "pubkey" && command != "list" && command != "export" && command != "show" &&
        !DeskDecisions::IsDecision(command) && command != "operator")
        return usage("unknown command " + command);
    std::map<std::string, std::string> flags;
    std::vector<std::string> words;
    // Flags and words may come in any order after the command, and a flag given twice keeps its
    // last value. The argument after a flag is taken as its value even when it starts with two
    // dashes; only --behind-proxy stands alone.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--behind-proxy") flags[a] = "1";
        else if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return usage(a + " needs a value");
            flags[a] = argv[++i];
        } else
            words.push_back(a);
    }
    // Only the names are checked: a known option that the command has no use for is passed over.
    for (const auto& [flag, value] : flags)
        if (flag != "--data" && flag != "--listen" && flag != "--cert" && flag != "--key" && flag != "--postgres" &&
            flag != "--state" && flag != "--note" && flag != "--by" && flag != "--behind-proxy")
            return usage("unknown option " + flag);
    if (!flags.count("--data")) return usage("--data DIR is needed: the desk's folder (its key, its documents)");
    const std::string dir = flags["--data"];

    if (command == "serve") {
        DeskServerOptions o;
        o.dataDir = dir;
        // Indexing the map gives "" for a flag that was not given, but also adds an entry for it.
        // Where given and not given must be told apart, count() has to be asked before any such
        // lookup.
        o.postgresUrl = flags["--postgres"];
        o.behindProxy = flags.count("--behind-proxy") > 0;
        o.certFile = flags["--cert"];
        o.keyFile = flags["--key"];
        // Both or neither: one without the other is turned down before the server starts.
        if (o.certFile.empty() != o.keyFile.empty()) return usage("--cert and --key go together");
        std::string listen = flags.count("--listen") ? flags["--listen"] : "127.0.0.1:8443";
        // Split at the last colon, so that an IPv6 host keeps its own: [::1]:8443 gives the host
        // [::1] and port 8443.
        auto colon = listen.rfind(':');
        if (colon == std::string::npos) return usage("--listen takes HOST:PORT");
        o.host = listen.substr(0, colon);
        try {
            o.port = std::stoi(listen.substr(colon + 1));
        } catch (...) {
            return usage("--listen takes HOST:PORT, the port a number");
        }
        // 0 is let through, as it asks for a free port.
        if (o.port < 0 || o.port > 65535) return usage("the port is 0 to 65535");
        return ServeDesk(o);
    }
    // Makes the key when the folder has none, so the public key can be had before the desk is
    // first served. Standard output gets nothing but the key, ready for a script.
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
    // What the store throws from here on ends as one line on standard error and exit code 1.
    try {
        if (command == "list") {
            // One JSON object to a line, which line-based tools can read. Without --state the
            // store gets "", the same as export passes.
            for (const DeskRequest& r : store->List(flags["--state"])) std::cout << PayoutDesk::Summary(r).dump() << "\n";
            return 0;
        }
        if (command == "export") {
            for (const DeskRequest& r : store->List("")) std::cout << DeskDecisions::FullRecord(*store, r).dump() << "\n";
            return 0;
        }
        if (command == "operator") {
            if (words.size() != 1) return usage("operator takes one name");
            return setOperator(*store, words[0]);
        }
        if (words.size() != 1) return usage(command + " takes one request id");
        const std::string id = words[0];
        // Looked up first for decisions too, so that a mistyped id gets the hint to use list.
        auto request = store->Find(id);
        if (!request) {
            std::cerr << "hexdesk: no request " << id << " (hexdesk list shows them)\n";
            return 1;
        }
        if (command == "show") {
            // Indented for reading, unlike export, which keeps each record on one line.
            std::cout << DeskDecisions::FullRecord(*store, *request).dump(2) << "\n";
            return 0;
        }
        std::string who = flags.count("--by") ? flags["--by"] : loginName();
        // Take turns down an empty note as well; asking here shows the usage text and returns 2
        // instead of 1.
        if (command == "refuse" && flags["--note"].empty()) return usage("refuse needs --note TEXT: the player is told why");
        // `request` is not used for the decision. Another operator may have acted since it was
        // read, and Take then answers with the state it finds now.
        std::string refused = DeskDecisions::Take(*store, command, id, flags["--note"], who);
        if (!refused.empty()) {
            std::cerr << "hexdesk: " << refused << "\n";
            return 1;
        }
        std::cout << id << " " << DeskDecisions::StateOf(command) << " by " << who << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "hexdesk: " << e.what() << "\n";
        return 1;
    }
}
