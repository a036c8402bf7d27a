/*
 * Makes and checks password hashes with libsodium, initialising the library before each hash
 * operation.
 */
#include "engine/PasswordHash.h"

#include <sodium.h>

namespace engine {

std::optional<std::string> PasswordHash::Make(std::string_view password) {
    // sodium_init returns 1 when already initialised, so repeated calls are fine and only a
    // negative result is failure.
    if (sodium_init() < 0) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out);
}

bool PasswordHash::Matches(const std::string& hash, std::string_view password) {
    if (sodium_init() < 0) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHash::SameSecret(std::string_view a, std::string_view b) {
    // Sizes are compared first because sodium_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace engine
