/*
 * Turns the server's JSON text into a model of plain strings and formats a model for the log.
 * Parse walks a table pairing each JSON name with its field, so a new member needs a field, a
 * table row and a place in toString.
 */
#include "Ppc/download/AppConfigModel.h"

#include <nlohmann/json.hpp>

std::string AppConfigModel::toString() const {
    return "AppConfigModel [show_gm:" + show_gm + ", forceUpdate:" + force_update + ", confVer:" + config_version +
           ", appVer:" + app_version + ", confUrl:" + config_url + ", appUrl:" + apk_url + "]";
}

std::optional<AppConfigModel> AppConfigModel::Parse(const std::string& text, std::string& error) {
    // With exceptions off, a syntax error gives a discarded value, which the next check handles
    // together with JSON that is not an object, such as a list.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the reply is not a JSON object";
        return std::nullopt;
    }
    AppConfigModel model;
    struct Member {
        const char* name;
        std::string AppConfigModel::*field;
    } members[] = {{"show_gm", &AppConfigModel::show_gm},         {"force_update", &AppConfigModel::force_update},
                   {"config_version", &AppConfigModel::config_version}, {"app_version", &AppConfigModel::app_version},
                   {"apk_url", &AppConfigModel::apk_url},         {"config_url", &AppConfigModel::config_url}};
    for (auto& m : members) {
        auto it = doc.find(m.name);
        if (it == doc.end() || it->is_null()) continue;
        // The number 3 is refused where the text "3" is taken.
        if (!it->is_string()) {
            error = std::string("member ") + m.name + " is not a text";
            return std::nullopt;
        }
        model.*m.field = it->get<std::string>();
    }
    return model;
}
