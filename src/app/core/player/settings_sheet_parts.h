#pragma once

#include <functional>

#include <QAbstractButton>
#include <QWidget>

class AppIcon;
class OverlayIconButton;
class QLabel;
class QVBoxLayout;

// The parts the video settings sheet is made of, white on a dark card.

// The dark card with rounded corners; what it holds keeps clear of them.
class SheetCard final : public QWidget {
    Q_OBJECT

public:
    SheetCard(const QColor &background, QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QWidget *m_content;
};

// A panel's title row: a back arrow when `onBack` is given (else a gap of
// 8), the title, and a button that closes the sheet.
class SheetTitle final : public QWidget {
    Q_OBJECT

public:
    SheetTitle(const QString &title, std::function<void()> onBack, std::function<void()> onClose,
               QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    // Null without a back action.
    OverlayIconButton *backButton() const { return m_back; }
    OverlayIconButton *closeButton() const { return m_close; }

private:
    QLabel *m_title;
    OverlayIconButton *m_back = nullptr;
    OverlayIconButton *m_close;
};

// A row that opens a panel: an icon, the setting's name, and at the end its
// current value, dimmed, with a chevron.
class SettingRow final : public QAbstractButton {
    Q_OBJECT

public:
    SettingRow(const QString &iconPath, const QString &name, const QString &value, QWidget *parent = nullptr);

    QString name() const;
    QString value() const;
    QLabel *valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_name;
    QLabel *m_value;
};

// A row to choose: its label in the primary colour and semibold with a
// check at the end when it is the chosen one, white and regular otherwise.
class SelectableRow final : public QAbstractButton {
    Q_OBJECT

public:
    SelectableRow(const QString &label, bool marked, const QColor &primary, QWidget *parent = nullptr);

    QString label() const;
    bool marked() const { return m_marked; }
    QLabel *labelWidget() const { return m_label; }
    AppIcon *check() const { return m_check; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    bool m_marked;
    AppIcon *m_check = nullptr;
};
