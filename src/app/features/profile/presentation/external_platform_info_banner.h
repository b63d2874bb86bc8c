#pragma once

#include <QString>
#include <QWidget>

#include "state/subscription.h"

namespace state {
class Container;
}
class QLabel;

// The notice for a user signed in through an external platform's code: who
// the platform is and that the main platform needs a fresh sign-in without
// the code. It follows the session itself and shows only while the signed-in
// user has an instructor with a code.
class ExternalPlatformInfoBanner final : public QWidget {
    Q_OBJECT

public:
    explicit ExternalPlatformInfoBanner(state::Container &container, QWidget *parent = nullptr);

    // The instructor named in the notice; empty when none is shown.
    QString platformName() const { return m_platform; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void apply(const QString &platform);
    void retranslate();

    QString m_platform;
    QString m_plain;
    QLabel *m_text;
    state::Subscription m_session;
};
