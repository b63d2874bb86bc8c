#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class AppLocalizations;
class QLabel;

// What a route shows until its screen is built: the app bar with the
// screen's title and the back arrow (which pops, or goes to "/main" when
// nothing is below), and, for a route with an argument, a readable form of
// it. Esc goes back the same way.
class StandInScreen : public ScreenFrame {
    Q_OBJECT

public:
    using TitleOf = QString (AppLocalizations::*)() const;

    // The title from the catalogue, in the screen's language.
    StandInScreen(state::Container &container, TitleOf title, const QString &argument = {}, QWidget *parent = nullptr);
    // A title as given: a value of the route, or a word where the catalogue
    // has none.
    StandInScreen(state::Container &container, const QString &title, const QString &argument = {},
                  QWidget *parent = nullptr);

    QString title() const;
    QString argumentText() const { return m_argument; }

    static QString describe(const std::optional<QList<qint64>> &ids);
    static QString describe(const std::optional<qint64> &id);
    static QString describe(const std::optional<QString> &text);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    StandInScreen(state::Container &container, TitleOf titleOf, const QString &title, const QString &argument,
                  QWidget *parent);
    void retranslate();

    TitleOf m_titleOf = nullptr;
    QLabel *m_title;
    QString m_argument;
};
