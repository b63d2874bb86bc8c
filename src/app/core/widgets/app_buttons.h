#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QMargins>

#include "core/design_system/app_theme.h"

class AppIcon;

// The shared base of the app's three buttons: a label (and maybe an icon)
// painted from a ButtonTheme. Without an onPressed callback a button is
// disabled and ignores taps.
class AppButtonBase : public QAbstractButton {
    Q_OBJECT

public:
    void setOnPressed(std::function<void()> onPressed);
    void setPadding(QMargins padding);
    QMargins padding() const { return m_padding; }

    // What the button paints with in its current state.
    QColor currentBackground() const;
    QColor currentForeground() const;
    qreal cornerRadius() const { return m_theme.cornerRadius; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    AppButtonBase(const QString &text, ButtonTheme theme, std::function<void()> onPressed, QWidget *parent);
    void setIcon(AppIcon *icon);
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

    ButtonTheme m_theme;
    QColor m_disabledBackground;  // invalid: none
    QColor m_disabledForeground;
    QMargins m_padding;

private:
    QSize contentSize() const;

    std::function<void()> m_onPressed;
    AppIcon *m_icon = nullptr;
};

enum class AppFilledButtonType { normal, icon };
QString toString(AppFilledButtonType type);

// White on the brand colour, radius 10; disabled: white on gray600.
class AppFilledButton final : public AppButtonBase {
    Q_OBJECT

public:
    AppFilledButton(const QString &text, std::function<void()> onPressed = {}, QWidget *parent = nullptr);
    // The label, an 8-pixel gap and `icon` (which the button takes over).
    static AppFilledButton *withIcon(const QString &text, AppIcon *icon, std::function<void()> onPressed = {},
                                     QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    AppFilledButtonType type() const { return m_type; }

private:
    AppFilledButtonType m_type = AppFilledButtonType::normal;
};

// Brand-coloured label and 1.5-wide border, radius 10, full width unless
// given a fixed one, the label at least 24 from either side; disabled: white
// on 0xFFBDBBBB.
class AppOutlinedButton final : public AppButtonBase {
    Q_OBJECT

public:
    AppOutlinedButton(const QString &text, std::function<void()> onPressed = {}, AppIcon *icon = nullptr,
                      QWidget *parent = nullptr);
    // One for a row beside a filled button (Delete beside Retry): the
    // filled button's padding, so the two are one height, and its own width.
    static AppOutlinedButton *besideFilled(const QString &text, std::function<void()> onPressed = {},
                                           QWidget *parent = nullptr);
};

// A bare label, no minimum size, zero padding unless given; disabled: gray650.
class AppTextButton final : public AppButtonBase {
    Q_OBJECT

public:
    AppTextButton(const QString &text, std::function<void()> onPressed = {},
                  std::optional<TextStyle> style = std::nullopt, QWidget *parent = nullptr);
    // After the label, in the label's colour as the caller draws it.
    using AppButtonBase::setIcon;
};
