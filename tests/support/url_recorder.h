#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace norvelanta::test {

// Takes every URL the desktop would open with one of its schemes, so that
// nothing is opened for real; the desktop's own handling is back once it
// goes.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder() {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    const QStringList m_schemes{QStringLiteral("http"),       QStringLiteral("https"),    QStringLiteral("file"),
                                QStringLiteral("javascript"), QStringLiteral("whatsapp"), QStringLiteral("mailto")};
};

} // namespace norvelanta::test
