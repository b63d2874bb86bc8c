#pragma once

#include <map>
#include <stdexcept>

#include <QByteArray>
#include <QString>

// A fetch that failed: transport, time-out, an unexpected status or a
// misshapen answer. The text never holds the request's address (the API key
// is in it).
class RemoteConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The body of a 200 answer to a fetch: its state ("UPDATE" when absent) and,
// for an update, the entries, every one a text.
struct RemoteConfigAnswer {
    enum class State { Update, NoChange, NoTemplate, EmptyConfig };

    State state = State::Update;
    std::map<QString, QString> entries;

    // Throws RemoteConfigError for a body that is not a readable JSON object
    // (depth bounded), an unknown state, or entries that are not all texts.
    static RemoteConfigAnswer read(const QByteArray &body);
};
