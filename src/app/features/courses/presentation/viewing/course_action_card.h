#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "core/widgets/tap_area.h"

class QLabel;

// One of the viewing screen's two action cards: a 28-pixel icon and a bold
// title; a click anywhere on it runs its action.
class CourseActionCard final : public TapArea {
    Q_OBJECT

public:
    CourseActionCard(const QString &title, const QString &iconPath, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    void setTitle(const QString &title);

private:
    QLabel *m_title;
};
