#pragma once

#include <optional>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace host {

// Where the window was when it closed, so that the next run opens it there:
// its frame's top left (as move() takes it) and its client size, in logical
// pixels, from the last time it was neither maximised nor full screen, and
// whether it was maximised. Kept in one small file of the app's config
// folder (0600); no other data goes in it.
struct WindowPlacement {
    // A file longer than this is not one of ours.
    static constexpr qint64 kMaxFileBytes = 4096;

    QPoint origin;
    QSize size;
    bool maximized = false;

    bool operator==(const WindowPlacement &) const = default;

    static QString defaultPath();
    // Nothing when the file is missing, is not a regular file (a FIFO in its
    // place is never opened), is longer than kMaxFileBytes, or does not hold
    // a placement.
    static std::optional<WindowPlacement> load(const QString &path);
    // Written whole or not at all; false when it could not be.
    bool save(const QString &path) const;

    // Moved, and shrunk where it must be, to lie inside one of `screens`
    // (their available areas): the one it overlaps most, else the first. It
    // keeps at least `minimum` where the screen has room for it.
    WindowPlacement fittedInto(const QList<QRect> &screens, QSize minimum) const;
};

} // namespace host
