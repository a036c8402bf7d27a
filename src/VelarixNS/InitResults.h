/*
 * Carries the outcome of the plugin's start to one of two callbacks, with ToString giving a line
 * for logs, such as "InitFailedResult code:3, message:x".
 */
#pragma once
#include <functional>
#include <string>

namespace VelarixNS {

struct InitSuccessResult {
    std::string ToString() const { return "InitSuccessResult"; }
};

struct InitFailedResult {
    int code = 0;
    std::string message;
    std::string ToString() const { return "InitFailedResult code:" + std::to_string(code) + ", message:" + message; }
};

using InitSuccessCallback = std::function<void(const InitSuccessResult&)>;
using InitFailedCallback = std::function<void(const InitFailedResult&)>;

} // namespace VelarixNS
