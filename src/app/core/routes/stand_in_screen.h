#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

namespace state {
class Container;
}

// What a route shows until its screen is built: the screen's title and, for a
// route with an argument, a readable form of it.
class StandInScreen : public QWidget {
    Q_OBJECT

public:
    StandInScreen(state::Container &container, const QString &title, const QString &argument = {},
                  QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString argumentText() const { return m_argument; }

    static QString describe(const std::optional<QList<qint64>> &ids);
    static QString describe(const std::optional<qint64> &id);
    static QString describe(const std::optional<QString> &text);

private:
    QString m_title;
    QString m_argument;
};
