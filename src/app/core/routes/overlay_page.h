#pragma once

#include <QWidget>

#include "core/routes/navigator.h"

// The page of a dialog or a bottom sheet: a barrier over the whole navigator,
// which takes every click meant for the page below, and the content on it.
// Esc closes it like a click on the barrier does, when that is allowed.
class OverlayPage : public QWidget {
    Q_OBJECT

public:
    OverlayPage(QWidget *content, OverlayOptions options, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool barrierDismissible() const { return m_options.barrierDismissible; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeContent();

    QWidget *m_content;
    OverlayOptions m_options;
};
