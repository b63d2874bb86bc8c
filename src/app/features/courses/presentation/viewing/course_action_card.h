#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QLabel;

// One of the viewing screen's two action cards: a 28-pixel icon and a bold
// title; a click anywhere on it runs its action.
class CourseActionCard final : public QWidget {
    Q_OBJECT

public:
    CourseActionCard(const QString &title, const QString &iconPath, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    void setTitle(const QString &title);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    std::function<void()> m_onTap;
};
