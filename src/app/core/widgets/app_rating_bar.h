#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QWidget>

// A row of stars showing a rating. Editable bars take a tap or a drag and
// report the new rating (never below minRating) on release; read-only ones
// ignore the pointer. Stars fill from the leading edge, so from the right in
// right-to-left layouts.
//
// An editable bar is one Tab stop: Right gives a star more, Left one less
// (swapped in right-to-left layouts), each reported at once. It reads as a
// slider named "Rating" whose value reads "4 out of 5"; a read-only one
// reads as its text, "4.5 out of 5".
class AppRatingBar final : public QWidget {
    Q_OBJECT

public:
    enum class StarFill { empty, half, full };

    AppRatingBar(double initialRating, bool readOnly, qreal itemSize, std::function<void(double)> onRatingUpdate = {},
                 QMargins itemPadding = {}, double minRating = 1, bool allowHalfRating = true, int itemCount = 5,
                 QWidget *parent = nullptr);

    double rating() const { return m_rating; }
    bool readOnly() const { return m_readOnly; }
    int itemCount() const { return m_itemCount; }
    StarFill fill(int index) const;
    // The star's own box (inside its padding), in widget coordinates.
    QRectF starRect(int index) const;
    // The rating a press at this point gives, clamped to [minRating, itemCount].
    double ratingAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Sets the rating as the user does (clamped as a press is) and reports it.
    void rate(double rating);
    // "4 out of 5", in the widget's language.
    QString ratingText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage star(const QColor &color) const;
    // Names the bar in the widget's language and tells assistive technology.
    void nameRating();
    void follow(const QPointF &point);

    double m_rating;
    bool m_readOnly;
    qreal m_itemSize;
    std::function<void(double)> m_onRatingUpdate;
    QMargins m_itemPadding;
    double m_minRating;
    bool m_allowHalfRating;
    int m_itemCount;
    bool m_pressed = false;
    mutable QImage m_ratedStar;
    mutable QImage m_unratedStar;
};
