#pragma once

#include <functional>

#include <QtGlobal>

class QNetworkReply;

// Bounds what a reply may bring: as soon as its body is announced (by its
// Content-Length), buffered or received over `maxBytes`, `tooLarge` runs once
// and the reply is aborted (unless `tooLarge` has ended it already), so
// nothing more is read. Qt keeps an unread body in memory, so without this a
// hostile server decides how much memory the app takes. `tooLarge` runs
// inside the reply's signals; when the last of them comes with the reply
// finished (Qt's final progress signal), the reply has been read whole and
// its owner must still treat it as too large.
void limitReplyBody(QNetworkReply *reply, qint64 maxBytes, std::function<void()> tooLarge);
