#pragma once
#include "desk/DeskStore.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// The operators' accounts and their sessions on the desk's page. Passwords are kept as Argon2id
// hashes (libsodium); a session lives in the desk's memory only, so a restart logs everyone out.
class OperatorLogin {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::minutes kIdle{30};
    static constexpr size_t kMinPassword = 12;

    struct Session {
        std::string id, name, csrf;
        Clock::time_point lastSeen;
    };

    using Now = std::function<Clock::time_point()>;
    explicit OperatorLogin(DeskStore& store, Now now = Clock::now) : store_(store), now_(std::move(now)) {}

    // `hexdesk operator NAME`: sets the password; "" or what is wrong with it.
    static std::string CheckName(const std::string& name);
    static std::string CheckPassword(const std::string& password);
    static std::string Hash(const std::string& password); // throws when out of memory

    // How long an attempt for `name` waits before its password is looked at: grows with the
    // account's failures, so guessing gets slow, but never refuses the account's operator.
    std::chrono::milliseconds AccountDelay(const std::string& name);
    // How long `address` must still wait before it may try again: its failures are its own to
    // pay for, refused at once rather than slept on, so that they hold no thread of the desk.
    std::chrono::milliseconds AddressWait(const std::string& address);
    // A new session when the password is the account's; failures counted.
    std::optional<Session> LogIn(const std::string& name, const std::string& password, const std::string& address);
    // The session of a cookie's id, its idle time restarted; none when unknown or expired.
    std::optional<Session> Find(const std::string& id);
    void LogOut(const std::string& id);
    // Whether `token` is the session's CSRF token, compared in constant time.
    static bool TokenMatches(const Session& session, const std::string& token);

    static constexpr std::chrono::milliseconds kAccountDelayCap{2000}; // what anyone else can impose on an operator
    static constexpr std::chrono::milliseconds kAddressDelayCap{16000};

private:
    struct Failures {
        int count = 0;
        Clock::time_point last;
    };
    std::chrono::milliseconds delayOf(const Failures& f, std::chrono::milliseconds cap) const;

    DeskStore& store_;
    Now now_;
    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::map<std::string, Failures> byName_, byAddress_;
};
