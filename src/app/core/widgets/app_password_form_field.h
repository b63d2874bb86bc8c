#pragma once

#include <QAbstractButton>

#include "core/widgets/app_text_form_field.h"

class AppIcon;
class QVariantAnimation;

// The eye at the end of a password field: "invisible" while the text is
// hidden, "visible" while it is shown, cross-fading between the two. It
// paints both pictures itself: an opacity effect per icon, nested in a
// page's fade, fails to paint and leaves stale, clipped pictures behind.
class PasswordVisibilityToggle final : public QAbstractButton {
    Q_OBJECT

public:
    explicit PasswordVisibilityToggle(QWidget *parent = nullptr);

    // Which picture the eye shows (or is fading to).
    QString iconPath() const;
    void setTextShown(bool shown);
    bool textShown() const { return m_shown; }

    // How far the fade to the "visible" picture has come: 0 hidden, 1 shown.
    qreal shownProgress() const { return m_shownProgress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_shown = false;
    qreal m_shownProgress = 0;
    // Never shown: they hold the pictures the eye paints.
    AppIcon *m_hiddenIcon;
    AppIcon *m_shownIcon;
    QVariantAnimation *m_fade;
};

// A password field: hidden when created, an eye that shows and hides the
// text, and, after the caller's rule, the app's own rules: not empty, at
// least 6 characters. Enter submits.
class AppPasswordFormField final : public AppTextFormField {
    Q_OBJECT

public:
    AppPasswordFormField(const QString &labelText, FieldValidator validator, const QString &hintText = {},
                         QWidget *parent = nullptr);

    bool obscured() const { return obscureText(); }
    void setObscured(bool obscured);
    PasswordVisibilityToggle *eye() const { return m_eye; }

    // The rule the field validates with: the caller's message first, then
    // "required", then the minimum length, in the current language.
    static QString passwordError(const FieldValidator &callerValidator, const QString &value);

private:
    PasswordVisibilityToggle *m_eye;
};
