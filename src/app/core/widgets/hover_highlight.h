#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// The look a clickable card or tile takes under the pointer: a ring in the
// brand colour over a faint tint, drawn above the card's own parts (which
// let the pointer through), with the pointing hand over the card. Given an
// edge colour it also draws a hairline edge at rest, for a tile that has
// none of its own. It follows the card's size and stays above parts added
// later.
class HoverHighlight final : public QWidget {
    Q_OBJECT

public:
    struct Options {
        qreal radius = 12;
        // Invalid: no edge at rest.
        QColor edge = {};
    };

    // Taken over by `card`; one per card.
    static HoverHighlight *attach(QWidget *card, Options options);
    static HoverHighlight *attach(QWidget *card) { return attach(card, Options{}); }
    // Null for a card without one.
    static HoverHighlight *of(const QWidget *card);

    // Whether the card shows its hover look.
    bool lit() const { return m_lit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    HoverHighlight(QWidget *card, Options options);
    void setLit(bool lit);

    QPointer<QWidget> m_card;
    Options m_options;
    bool m_lit = false;
};
