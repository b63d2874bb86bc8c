#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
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
    // Whether the text is cut at the current width.
    bool isCut() const;
    // While the text is cut, the whole of it is the tooltip of `holder`:
    // a tile whose parts let the pointer through names itself.
    void showWholeAsToolTipOf(QWidget *holder);
    // Centred lines in place of lines at the start.
    void setCentred(bool centred);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList linesFor(int width, bool *cut = nullptr) const;
    // One line's height: the room the text's fonts really take.
    int lineHeight() const;
    void refreshToolTip();

    QString m_text;
    QFont m_font;
    QColor m_colour;
    int m_maxLines;
    bool m_reserveLines;
    bool m_centred = false;
    QPointer<QWidget> m_toolTipHolder;
};
