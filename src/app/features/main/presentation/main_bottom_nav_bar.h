#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class AppIcon;
class QLabel;

// One entry of the bar: its icon file, whether the unselected icon keeps the
// file's own colours, and its label in a given language.
struct MainNavItem {
    QString icon;
    bool keepsColoursUnselected = false;
    QString (*label)(const QLocale &) = nullptr;
};

// One tab of the bar: the icon above the label, no ripple.
class MainNavTab : public QAbstractButton {
    Q_OBJECT
    // Read as the page tab's selected state.
    Q_PROPERTY(bool selected READ isSelected)

public:
    MainNavTab(const MainNavItem &item, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    AppIcon *shownIcon() const;
    QString label() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    MainNavItem m_item;
    bool m_selected = false;
    AppIcon *m_plain;
    AppIcon *m_highlighted;
    QLabel *m_label;
};

// The fixed bar under the main screen: five equal tabs, all labels shown,
// laid out in the reading direction. It only reports taps; the screen
// decides whether the selection changes.
class MainBottomNavBar : public QWidget {
    Q_OBJECT

public:
    static QList<MainNavItem> items();

    explicit MainBottomNavBar(QWidget *parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    MainNavTab *tab(int index) const { return m_tabs.value(index); }
    int count() const { return int(m_tabs.size()); }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<MainNavTab *> m_tabs;
    int m_current = 0;
};
