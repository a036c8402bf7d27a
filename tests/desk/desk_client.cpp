// Stands in for many installs of the game against a running hexdesk: records made and signed as
// the game makes them (docs/feedback-record.md), forged ones, and a stream of requests posted
// until the desk takes each, across its restarts.
//
//   desk_client forge BASE DESK_PUBKEY              the forged records; one JSON line per case
//   desk_client addresses BASE                      installs that share a network or payout address
//                                                   (a desk --behind-proxy); one JSON line per case
//   desk_client stream BASE INSTALLS PER THREADS IDS [STOP]  posts INSTALLS x PER requests, each until
//                                                   taken (no new install once the file STOP exists);
//                                                   IDS gets every id; prints req/s and latencies
//   desk_client insert (--data DIR | --postgres URL) ROWS THREADS   the same rows, inserted plainly
#include "Ppc/DeskAnswer.h"
#include "Ppc/InstallIdentity.h"
#include "desk/DeskStore.h"
#include "desk/PayoutDesk.h"
#include "engine/Signing.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

using engine::Signing;
using nlohmann::ordered_json;

namespace {

struct Install {
    std::string id, secret, publicKey;
    static Install Make() {
        auto pair = Signing::NewKeyPair();
        return {Signing::RandomHex(16), pair->secretKey, Signing::Base64(pair->publicKey)};
    }
    httplib::Headers sign(const std::string& path, const std::string& body) const {
        std::string ts = std::to_string(std::time(nullptr));
        return {{InstallIdentity::kIdHeader, id},
                {InstallIdentity::kTimestampHeader, ts},
                {InstallIdentity::kSignatureHeader,
                 Signing::Base64(Signing::Sign(secret, InstallIdentity::SignedText(id, path, ts, body)))}};
    }
};

// A cash request of $200 as the game writes it, its evidence showing `earned` dollars.
ordered_json record(const Install& install, const std::string& requestId, const std::string& configSha, double earned) {
    ordered_json r;
    for (const char* name : {"userId", "userName"}) r[name] = "";
    r["sex"] = 0;
    r["mobile"] = "0000000000";
    r["email"] = "player." + install.id.substr(0, 12) + "@example.com";
    r["content"] = "PpcExchangeRecord";
    r["type"] = 0;
    r["area"] = "美国";
    r["subject"] = "PpcExchangeRecord";
    r["appId"] = "com.example.hexmerge";
    r["installId"] = install.id;
    r["requestId"] = requestId;
    r["kind"] = "cash";
    r["tier"] = 0;
    r["amount"] = 200.0;
    r["requestedAt"] = "2024-03-01T10:00:00+00:00";
    r["appVersion"] = "1.0.0";
    r["configSha256"] = configSha;
    r["debugPanelOpened"] = false;
    r["publicKey"] = install.publicKey;
    r["evidence"] = {{"since", "2024/02/01 10:00:00"},
                     {"credits", {{"cash", {{"Daily", earned}}}, {"coins", ordered_json::object()}}},
                     {"debits", {{"cash", 0.0}, {"coins", 0}}},
                     {"refunds", {{"cash", 0.0}, {"coins", 0}}},
                     {"videosWatched", 0},
                     {"videoRequests", 0}};
    return r;
}

std::unique_ptr<httplib::Client> client(const std::string& base) {
    auto c = std::make_unique<httplib::Client>(base);
    c->set_connection_timeout(2, 0);
    c->set_read_timeout(10, 0);
    c->enable_server_certificate_verification(false); // the tests' own certificate
    return c;
}

std::string configSha(const std::string& base) {
    auto c = client(base);
    auto res = c->Get("/config/reward.xml");
    if (!res || res->status != 200) {
        std::cerr << "desk_client: cannot read the desk's reward document at " << base << "\n";
        std::exit(1);
    }
    return Signing::Sha256Hex(res->body);
}

int forge(const std::string& base, const std::string& deskKey) {
    const std::string sha = configSha(base);
    auto c = client(base);
    auto post = [&](const char* name, const Install& by, const std::string& body, httplib::Headers headers) {
        auto res = c->Post("/api/feedback", headers, body, "application/json");
        ordered_json line{{"case", name}, {"status", res ? res->status : 0}};
        if (res) {
            auto answer = nlohmann::json::parse(res->body, nullptr, false);
            line["state"] = answer.is_object() ? answer.value("state", "") : "";
            auto key = Signing::FromBase64(deskKey);
            auto sig = Signing::FromBase64(res->get_header_value("X-Hexdesk-Signature"));
            line["deskSigned"] = key && sig && Signing::Verify(*key, DeskAnswer::SignedText(res->body), *sig);
        }
        line["id"] = nlohmann::json::parse(body).value("requestId", "");
        line["install"] = by.id;
        std::cout << line.dump() << std::endl;
    };
    {
        Install a = Install::Make();
        std::string body = record(a, Signing::RandomHex(16), sha, 250).dump();
        auto h = a.sign("/api/feedback", body);
        h.find(InstallIdentity::kSignatureHeader)->second = Install::Make().sign("/api/feedback", body).find(InstallIdentity::kSignatureHeader)->second;
        post("badSignature", a, body, h);
    }
    {
        Install a = Install::Make();
        ordered_json r = record(a, Signing::RandomHex(16), sha, 650);
        std::string signedBody = r.dump();
        auto h = a.sign("/api/feedback", signedBody);
        r["amount"] = 600.0; // altered after signing
        post("alteredAmount", a, r.dump(), h);
    }
    {
        Install a = Install::Make();
        std::string body = record(a, Signing::RandomHex(16), sha, 50).dump();
        post("evidenceCannotCover", a, body, a.sign("/api/feedback", body));
    }
    {
        Install a = Install::Make();
        std::string body = record(a, Signing::RandomHex(16), sha, 250).dump();
        post("unsigned", a, body, {});
    }
    {
        // Members of the wrong types: held for what they lack, never a failed post.
        Install a = Install::Make();
        ordered_json r = record(a, Signing::RandomHex(16), sha, 250);
        r["amount"] = "200";
        r["tier"] = 1e300;
        r["evidence"]["credits"] = 5;
        r["debugPanelOpened"] = "no";
        std::string body = r.dump();
        post("malformedMembers", a, body, a.sign("/api/feedback", body));
    }
    Install good = Install::Make();
    const std::string id = Signing::RandomHex(16);
    std::string body = record(good, id, sha, 250).dump();
    post("wellFormed", good, body, good.sign("/api/feedback", body));
    post("repeatSameBody", good, body, good.sign("/api/feedback", body));
    // Status reads: the install that made it is answered, signed; another install is not.
    auto read = [&](const char* name, const Install& by) {
        std::string path = "/api/requests/" + id;
        auto res = c->Get(path, by.sign(path, ""));
        ordered_json line{{"case", name}, {"status", res ? res->status : 0}, {"id", id}};
        if (res) {
            auto key = Signing::FromBase64(deskKey);
            auto sig = Signing::FromBase64(res->get_header_value("X-Hexdesk-Signature"));
            line["deskSigned"] = key && sig && Signing::Verify(*key, DeskAnswer::SignedText(res->body), *sig);
            auto answer = nlohmann::json::parse(res->body, nullptr, false);
            line["state"] = answer.is_object() ? answer.value("state", "") : "";
        }
        std::cout << line.dump() << std::endl;
    };
    read("readByItsInstall", good);
    read("readByAnotherInstall", Install::Make());
    ordered_json changed = record(good, id, sha, 250);
    changed["email"] = "someone.else@example.com";
    post("repeatOtherBody", good, changed.dump(), good.sign("/api/feedback", changed.dump()));
    return 0;
}

// Behind a proxy: who came from where. Each case's install is new; `email` of "" is its own.
int addresses(const std::string& base) {
    const std::string sha = configSha(base);
    auto c = client(base);
    std::string firstEmail;
    struct Case {
        const char* name;
        const char* forwardedFor;
        bool sameEmail; // the first case's payout address
    };
    for (const Case& k : {Case{"first", "198.51.100.1, 203.0.113.7", false},
                          Case{"sameAddressOtherInstall", "203.0.113.7", false},
                          Case{"clientWrittenAddress", "203.0.113.7, 198.51.100.9", false},
                          Case{"sameEmailOtherInstall", "192.0.2.44", true}}) {
        Install a = Install::Make();
        ordered_json r = record(a, Signing::RandomHex(16), sha, 250);
        if (firstEmail.empty()) firstEmail = r["email"];
        if (k.sameEmail) r["email"] = firstEmail;
        std::string body = r.dump();
        auto h = a.sign("/api/feedback", body);
        h.emplace("X-Forwarded-For", k.forwardedFor);
        auto res = c->Post("/api/feedback", h, body, "application/json");
        auto answer = res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
        std::cout << ordered_json{{"case", k.name}, {"status", res ? res->status : 0},
                                  {"state", answer.is_object() ? answer.value("state", "") : ""}, {"id", r["requestId"]}}
                         .dump()
                  << std::endl;
    }
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

int stream(const std::string& base, int installs, int per, int threads, const std::string& idsFile,
           const std::string& stopFile) {
    const std::string sha = [&] {
        for (int i = 0; i < 200; ++i) {
            auto c = client(base);
            if (auto res = c->Get("/config/reward.xml"); res && res->status == 200) return Signing::Sha256Hex(res->body);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::cerr << "desk_client: the desk at " << base << " never answered\n";
        std::exit(1);
    }();
    std::ofstream ids(idsFile, std::ios::app);
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<int> next{0};
    std::atomic<long> retries{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            auto c = client(base);
            std::vector<double> mine;
            for (; next++ < installs;) {
                if (!stopFile.empty() && std::filesystem::exists(stopFile)) break;
                Install install = Install::Make();
                for (int k = 0; k < per; ++k) {
                    std::string id = Signing::RandomHex(16);
                    std::string body = record(install, id, sha, 250.0 * (k + 1)).dump();
                    {
                        std::lock_guard lock(mutex);
                        ids << id << "\n" << std::flush; // in the outbox before its first post
                    }
                    for (;;) { // the game's outbox: posted again until taken
                        auto t0 = std::chrono::steady_clock::now();
                        auto res = c->Post("/api/feedback", install.sign("/api/feedback", body), body, "application/json");
                        if (res && res->status >= 200 && res->status < 300) {
                            mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                            break;
                        }
                        ++retries;
                        c = client(base);
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                }
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    for (auto& w : workers) w.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"requests\": %zu, \"seconds\": %.2f, \"perSecond\": %.0f, \"p50ms\": %.2f, \"p99ms\": %.2f, \"retries\": %ld}\n",
                latencies.size(), seconds, double(latencies.size()) / seconds, percentile(latencies, 0.5),
                percentile(latencies, 0.99), retries.load());
    return 0;
}

int insert(const std::string& dir, const std::string& postgres, int rows, int threads) {
    std::string error;
    auto store = OpenDeskStore(dir, postgres, error);
    if (!store) {
        std::cerr << "desk_client: " << error << "\n";
        return 1;
    }
    std::vector<double> latencies;
    std::mutex mutex;
    std::atomic<int> next{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            std::vector<double> mine;
            for (; next++ < rows;) {
                Install install = Install::Make();
                DeskRequest r;
                r.requestId = Signing::RandomHex(16);
                r.installId = install.id;
                r.kind = "cash";
                r.tier = 0;
                r.amount = 200;
                r.email = "p@example.com";
                r.address = "127.0.0.1";
                r.state = "received";
                r.receivedAt = PayoutDesk::Now();
                r.body = record(install, r.requestId, "", 250).dump();
                r.bodySha256 = Signing::Sha256Hex(r.body);
                auto t0 = std::chrono::steady_clock::now();
                store->Insert(r, "bench");
                mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    for (auto& w : workers) w.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"rows\": %zu, \"seconds\": %.2f, \"perSecond\": %.0f, \"p50ms\": %.2f, \"p99ms\": %.2f}\n",
                latencies.size(), seconds, double(latencies.size()) / seconds, percentile(latencies, 0.5),
                percentile(latencies, 0.99));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "forge") return forge(a[1], a[2]);
    if (a.size() == 2 && a[0] == "addresses") return addresses(a[1]);
    if ((a.size() == 6 || a.size() == 7) && a[0] == "stream")
        return stream(a[1], std::stoi(a[2]), std::stoi(a[3]), std::stoi(a[4]), a[5], a.size() == 7 ? a[6] : "");
    if (a.size() == 5 && a[0] == "insert")
        return insert(a[1] == "--data" ? a[2] : "", a[1] == "--postgres" ? a[2] : "", std::stoi(a[3]), std::stoi(a[4]));
    std::cerr << "usage: desk_client forge BASE DESK_PUBKEY | addresses BASE | stream BASE INSTALLS PER THREADS IDS_FILE [STOP_FILE] |"
                 " insert (--data DIR | --postgres URL) ROWS THREADS\n";
    return 2;
}
