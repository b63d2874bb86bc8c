/*
 * Parses a fetch answer's body into a state and, for updates, a map of text entries, throwing
 * RemoteConfigError for any shape it does not accept.
 */
#include "core/services/remote_config_answer.h"

#include <optional>

#include "core/models/json_parse.h"

namespace {

using json = nlohmann::ordered_json;

// The first entry that is not a text rejects the whole answer instead of being skipped.
std::map<QString, QString> readEntries(const json &body) {
    const auto entries = body.find("entries");
    if (entries == body.end() || !entries->is_object()) throw RemoteConfigError("the answer has no \"entries\" object");
    std::map<QString, QString> values;
    for (const auto &[key, value] : entries->items()) {
        if (!value.is_string()) throw RemoteConfigError("an entry is not a text value");
        values.emplace(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return values;
}

} // namespace

RemoteConfigAnswer RemoteConfigAnswer::read(const QByteArray &body) {
    const std::optional<json> document = jsonparse::parse(body);
    if (!document || !document->is_object()) throw RemoteConfigError("the answer is not a readable JSON object");
    const json &answer = *document;
    // Because the state defaults to UPDATE, a body without a state still has to carry an entries
    // object.
    std::string state = "UPDATE";
    if (const auto it = answer.find("state"); it != answer.end()) {
        if (!it->is_string()) throw RemoteConfigError("the answer's \"state\" is not a text");
        state = it->get<std::string>();
    }
    if (state == "NO_CHANGE") return {State::NoChange, {}};
    if (state == "NO_TEMPLATE") return {State::NoTemplate, {}};
    if (state == "EMPTY_CONFIG") return {State::EmptyConfig, {}};
    if (state == "UPDATE") return {State::Update, readEntries(answer)};
    // Only the first 40 characters of an unknown state go into the message.
    throw RemoteConfigError("the answer's state \"" + state.substr(0, 40) + "\" is not one this client knows");
}
