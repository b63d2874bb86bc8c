#pragma once

#include <QColor>
#include <QWidget>

#include "core/design_system/app_text_style.h"

class QLabel;

// One floating snack bar: its text, wrapped to the bar's width, on a rounded
// coloured bar.
class SnackBarContent : public QWidget {
    Q_OBJECT

public:
    SnackBarContent(const QString &text, QColor background, const TextStyle &style, QWidget *parent = nullptr);

    QString text() const;
    QColor background() const { return m_background; }
    const TextStyle &textStyle() const { return m_style; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QColor m_background;
    TextStyle m_style;
};
