#pragma once

#include <stdexcept>

#include <QCoroTask>
#include <QString>

// A URL that cannot be parsed, or that the desktop failed to open.
class UrlLaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens URLs outside the app with the desktop's default handling.
class UrlLauncherService {
public:
    UrlLauncherService() = delete;

    // Opens an http or https URL; any other scheme is logged ("Could not
    // launch " + url) and not opened. Throws UrlLaunchError when the URL is
    // malformed or the desktop fails to open it.
    static QCoro::Task<void> launch(QString url);

    // Opens a chat with `phone`: the whatsapp: link when the desktop has a
    // handler for it, else the web click-to-chat page. The phone is one
    // encoded query value and one encoded path segment.
    static QCoro::Task<void> launchWhatsApp(QString phone);

    static QString whatsAppAppLink(const QString &phone);
    static QString whatsAppWebLink(const QString &phone);

    // Whether the desktop names a default handler for URLs of `scheme`
    // (xdg-mime, run without a shell; false when it cannot be asked).
    static QCoro::Task<bool> hasSchemeHandler(QString scheme);
};
