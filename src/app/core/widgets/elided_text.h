#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "core/design_system/app_text_style.h"

// Plain text in at most `maxLines` lines, the last one cut with an ellipsis
// when the text needs more room. With `reserveLines` it always takes the
// height of all its lines, so rows of one or two lines keep one height.
class ElidedText final : public QWidget {
    Q_OBJECT

public:
    ElidedText(const TextStyle &style, int maxLines, QWidget *parent = nullptr, QColor colour = {},
               bool reserveLines = false);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColour(const QColor &colour);
    void setStrikeOut(bool on);
    // The lines as drawn at the current width, the last one elided.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    QFont m_font;
    QColor m_colour;
    int m_maxLines;
    bool m_reserveLines;
};
