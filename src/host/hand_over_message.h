#pragma once

#include <QByteArray>
#include <QStringList>

namespace host {

// The message a later start sends the running instance: a magic and its
// arguments, in QDataStream's form, at most kMaxBytes long. Whoever may
// connect to the socket may send anything, so the reader takes only this.
namespace HandOverMessage {

inline constexpr qint64 kMaxBytes = 64 * 1024;

QByteArray encode(const QStringList &arguments);

struct Reading {
    enum class Status {
        Incomplete,  // a start of the message: wait for the rest
        Refused,     // not such a message, or longer than allowed
        Complete,
    };
    Status status = Status::Incomplete;
    QStringList arguments;  // when complete
};

// Reads `bytes`, all that has arrived so far.
Reading read(const QByteArray &bytes);

// The running instance's answer once it has taken the arguments.
QByteArray taken();
bool isTaken(const QByteArray &answer);

} // namespace HandOverMessage

} // namespace host
