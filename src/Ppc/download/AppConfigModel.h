#pragma once
#include <optional>
#include <string>

// The remote application configuration: every member a text, as the server writes it.
struct AppConfigModel {
    std::string show_gm;
    std::string force_update;
    std::string config_version;
    std::string app_version;
    std::string apk_url;
    std::string config_url;

    std::string toString() const;
    // The model of a JSON object whose members are texts (absent ones stay empty); none, with
    // `error` telling why, when the text is no such object.
    static std::optional<AppConfigModel> Parse(const std::string& text, std::string& error);
};
