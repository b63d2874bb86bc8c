#pragma once

#include <functional>

#include <QtGlobal>

class QNetworkReply;

// Bounds what a reply may bring, for a reply whose body is read once it has
// finished: as soon as its body is announced (by its Content-Length) or
// buffered over `maxBytes`, `tooLarge` runs once and the reply is aborted
// (unless `tooLarge` has ended it already), so nothing more is read. Qt keeps
// an unread body in memory, so without this a hostile server decides how much
// memory the app takes. `tooLarge` runs inside the reply's signals, before it
// finishes.
void limitReplyBody(QNetworkReply *reply, qint64 maxBytes, std::function<void()> tooLarge);
