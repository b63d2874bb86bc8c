#pragma once

#include <QAbstractButton>

#include "core/widgets/accessibility.h"

class AppIcon;

// A white icon that is a button, as the video overlay and the settings
// sheet draw them: the icon fills the button, nothing else is painted. Its
// tooltip says what it does and names it to assistive technology; a button
// whose meaning changes (play or pause) reads it again by refreshToolTip.
class OverlayIconButton final : public QAbstractButton {
    Q_OBJECT

public:
    OverlayIconButton(const QString &iconPath, qreal size, const QColor &color, Accessibility::Text toolTip,
                      QWidget *parent = nullptr);

    void refreshToolTip() { Accessibility::refreshToolTip(this); }

    AppIcon *icon() const { return m_icon; }
    void setIconPath(const QString &path);
    // Arrows that point back or forth turn around in right-to-left layouts.
    void setMirroredInRightToLeft(bool mirrored);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override {}

private:
    AppIcon *m_icon;
    qreal m_size;
};
