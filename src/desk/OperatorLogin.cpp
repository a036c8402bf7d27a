/*
 * Checks operators' passwords, slows down repeated failures and keeps the sessions of those who
 * got in. LogIn adds each failure to two tallies, by name and by address, which AccountDelay and
 * AddressWait turn into waiting times; LogIn does not consult them, so its caller asks first.
 * Success clears both tallies and stores a session, which Find renews by its id. One mutex guards
 * the tallies and the sessions.
 */
#include "desk/OperatorLogin.h"

#include "engine/PasswordHash.h"
#include "engine/Signing.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

std::string OperatorLogin::CheckName(const std::string& name) {
    if (name.empty() || name.size() > 32) return "an operator's name is 1 to 32 characters";
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
            return "an operator's name holds letters, digits, '.', '_' and '-' only";
    return "";
}

std::string OperatorLogin::CheckPassword(const std::string& password) {
    if (password.size() < kMinPassword) return "a password is at least " + std::to_string(kMinPassword) + " characters";
    if (password.size() > 256) return "a password is at most 256 characters";
    return "";
}

std::string OperatorLogin::Hash(const std::string& password) {
    auto hash = engine::PasswordHash::Make(password);
    if (!hash) throw std::runtime_error("not enough memory to hash the password (Argon2id takes 64 MiB)");
    return *hash;
}

// Takes no lock itself: the caller holds mutex_.
std::chrono::milliseconds OperatorLogin::delayOf(const Failures& f, std::chrono::milliseconds cap) const {
    if (f.count == 0) return std::chrono::milliseconds(0);
    // Failures an hour old are forgotten.
    if (now_() - f.last > std::chrono::hours(1)) return std::chrono::milliseconds(0);
    // Doubles with each failure: 250 ms after the first, 500 after the second, 2000 after the
    // fourth (the account cap), 16000 after the seventh (the address cap). Limiting the shift to
    // 10 keeps it from overflowing however high the count goes.
    long long ms = 250LL << std::min(f.count - 1, 10);
    return std::min(std::chrono::milliseconds(ms), cap);
}

std::chrono::milliseconds OperatorLogin::AccountDelay(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    return it == byName_.end() ? std::chrono::milliseconds(0) : delayOf(it->second, kAccountDelayCap);
}

std::chrono::milliseconds OperatorLogin::AddressWait(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return std::chrono::milliseconds(0);
    // What is left of the delay, where AccountDelay gives the whole of it: three failures cost
    // 1000 ms, so 400 ms after the last one 600 remain. Rounding up keeps a fraction of a
    // millisecond from reading as no wait.
    auto left = it->second.last + delayOf(it->second, kAddressDelayCap) - now_();
    return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(left));
}

std::optional<OperatorLogin::Session> OperatorLogin::LogIn(const std::string& name, const std::string& password,
                                                           const std::string& address) {
    auto hash = CheckName(name).empty() ? store_.PasswordHashOf(name) : std::nullopt;
    // An unknown name costs the same hash as a known one: the time does not tell which names exist.
    static const std::string decoy = Hash("not any operator's password");
    const std::string& against = hash ? *hash : decoy;
    // Matches stands first so that it runs for unknown names too; testing hash after it keeps a
    // match with the decoy from logging anyone in.
    bool ok = engine::PasswordHash::Matches(against, password) && hash;
    // Locked only after the slow hashing, so other requests can use their sessions meanwhile.
    std::lock_guard lock(mutex_);
    if (!ok) {
        for (Failures* f : {&byName_[name], &byAddress_[address]}) {
            f->count++;
            f->last = now_();
        }
        return std::nullopt;
    }
    byName_.erase(name);
    byAddress_.erase(address);
    // Sessions idle too long go whenever someone logs in: the map stays small.
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = now_() - it->second.lastSeen > kIdle ? sessions_.erase(it) : std::next(it);
    Session s{engine::Signing::RandomHex(32), name, engine::Signing::RandomHex(32), now_()};
    sessions_[s.id] = s;
    return s;
}

std::optional<OperatorLogin::Session> OperatorLogin::Find(const std::string& id) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return std::nullopt;
    // Expiry is checked here as well, since the sweep runs only at a successful login.
    if (now_() - it->second.lastSeen > kIdle) {
        sessions_.erase(it);
        return std::nullopt;
    }
    it->second.lastSeen = now_();
    return it->second;
}

void OperatorLogin::LogOut(const std::string& id) {
    std::lock_guard lock(mutex_);
    sessions_.erase(id);
}

bool OperatorLogin::TokenMatches(const Session& session, const std::string& token) {
    return engine::PasswordHash::SameSecret(token, session.csrf);
}
