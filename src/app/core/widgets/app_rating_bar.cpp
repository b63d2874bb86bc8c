/*
 * Draws a row of tinted star images, lets a pointer drag or arrow keys set the rating, and reports
 * it through a callback. Ratings stay within 0 and itemCount and, for input, no lower than
 * minRating; half stars show when allowed. A read-only bar is static text named by its rating
 * text; an editable one is exposed as a slider through a factory, and nameRating sends its value
 * changes. Star images are kept until the pixel ratio changes. A drag updates the rating as it
 * goes but calls back only on release; rate calls back every time.
 */
#include "core/widgets/app_rating_bar.h"

#include <algorithm>
#include <cmath>

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

namespace {
const QString starAsset = QStringLiteral("assets/icons/star_filled.svg");

const AppLocalizations &textsFor(const QWidget *widget) {
    try {
        return AppLocalizations::of(widget->locale());
    } catch (const LocalizationsNotLoadedError &) {
        // When the widget's locale has no loaded texts, English is used.
        return AppLocalizations::of(QStringLiteral("en"));
    }
}

// An editable bar reads as a slider over the stars.
class RatingAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit RatingAccessible(AppRatingBar *bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        // The localized label is used only when no accessible name was set.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return textsFor(widget()).a11yRatingLabel();
        if (t == QAccessible::Value || (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()))
            return bar()->ratingText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->rating(); }
    // Goes through rate, so the same clamping and callback apply as for keys.
    void setCurrentValue(const QVariant &value) override { bar()->rate(value.toDouble()); }
    QVariant maximumValue() const override { return bar()->itemCount(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    AppRatingBar *bar() const { return static_cast<AppRatingBar *>(widget()); }
};

QAccessibleInterface *ratingInterface(const QString &, QObject *object) {
    auto *bar = qobject_cast<AppRatingBar *>(object);
    // Other objects and read-only bars get null, which leaves them to other factories.
    if (bar == nullptr || bar->readOnly()) return nullptr;
    return new RatingAccessible(bar);
}

} // namespace

AppRatingBar::AppRatingBar(double initialRating, bool readOnly, qreal itemSize,
                           std::function<void(double)> onRatingUpdate, QMargins itemPadding, double minRating,
                           bool allowHalfRating, int itemCount, QWidget *parent)
    : QWidget(parent), m_rating(std::clamp(initialRating, 0.0, double(std::max(0, itemCount)))), m_readOnly(readOnly),
      m_itemSize(itemSize), m_onRatingUpdate(std::move(onRatingUpdate)), m_itemPadding(itemPadding),
      m_minRating(minRating), m_allowHalfRating(allowHalfRating), m_itemCount(std::max(0, itemCount)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    if (m_readOnly) {
        Accessibility::setRole(this, QAccessible::StaticText);
    } else {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Asked before the app's and the widgets' own readers.
        QAccessible::removeFactory(ratingInterface);
        QAccessible::installFactory(ratingInterface);
    }
    nameRating();
}

QString AppRatingBar::ratingText() const {
    // Three significant digits: 3.5 reads "3.5" and 4 reads "4".
    return textsFor(this).a11yRatingValue(QString::number(m_rating, 'g', 3));
}

void AppRatingBar::nameRating() {
    if (m_readOnly) {
        setAccessibleName(ratingText());
        return;
    }
    // Value events are sent only while an accessibility client is active.
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, m_rating);
    QAccessible::updateAccessibility(&event);
}

void AppRatingBar::rate(double rating) {
    // The lower bound is minRating capped at the count, so the clamp never inverts; with minRating
    // 1, rate(0) gives 1. The callback fires even when the value did not change.
    const double value = std::clamp(rating, std::min(m_minRating, double(m_itemCount)), double(m_itemCount));
    if (value != m_rating) {
        m_rating = value;
        nameRating();
        update();
    }
    if (m_onRatingUpdate) m_onRatingUpdate(m_rating);
}

void AppRatingBar::keyPressEvent(QKeyEvent *event) {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    if (event->key() == Qt::Key_Right) step = rightToLeft ? -1 : 1;
    if (event->key() == Qt::Key_Left) step = rightToLeft ? 1 : -1;
    // Other keys, read-only bars and keys with modifiers other than the keypad go to the base
    // class.
    if (m_readOnly || step == 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Whole stars: from 3.5 a step up gives 4, a step down 3.
    rate(step > 0 ? std::floor(m_rating) + 1 : std::ceil(m_rating) - 1);
}

QSize AppRatingBar::sizeHint() const {
    const qreal itemWidth = m_itemSize + m_itemPadding.left() + m_itemPadding.right();
    const qreal itemHeight = m_itemSize + m_itemPadding.top() + m_itemPadding.bottom();
    // With items of 20, padding of 2 on every side and 5 stars: 24*5 = 120 wide and 24 tall.
    return QSize(int(std::ceil(itemWidth * m_itemCount)), int(std::ceil(itemHeight)));
}

AppRatingBar::StarFill AppRatingBar::fill(int index) const {
    // With halves allowed, a rating of 3.7 makes star 3 half (3 >= 3.2) and star 4 empty.
    if (index >= m_rating) return StarFill::empty;
    if (m_allowHalfRating && index >= m_rating - 0.5) return StarFill::half;
    return StarFill::full;
}

QRectF AppRatingBar::starRect(int index) const {
    const qreal itemWidth = m_itemSize + m_itemPadding.left() + m_itemPadding.right();
    // Right to left, star 0 sits at the right end.
    const int visual = layoutDirection() == Qt::RightToLeft ? m_itemCount - 1 - index : index;
    return QRectF(visual * itemWidth + m_itemPadding.left(), m_itemPadding.top(), m_itemSize, m_itemSize);
}

double AppRatingBar::ratingAt(const QPointF &point) const {
    const qreal itemWidth = m_itemSize + m_itemPadding.left() + m_itemPadding.right();
    if (itemWidth <= 0 || m_itemCount == 0) return m_rating;
    const qreal total = itemWidth * m_itemCount;
    // Distance from the leading edge, in stars.
    qreal along = layoutDirection() == Qt::RightToLeft ? total - point.x() : point.x();
    along = std::clamp(along / itemWidth, 0.0, qreal(m_itemCount));
    const qreal whole = std::floor(along);
    double value = whole + 1;
    if (m_allowHalfRating && along - whole < 0.5) value = whole + 0.5;
    // A press at the far edge gives whole 5, value 6, clamped to 5.
    return std::clamp(value, std::min(m_minRating, double(m_itemCount)), double(m_itemCount));
}

QImage AppRatingBar::star(const QColor &color) const {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::ceil(m_itemSize * ratio)), int(std::ceil(m_itemSize * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(assetResourcePath(starAsset));
    QPainter painter(&image);
    // The SVG is rendered at device pixels; SourceIn then fills with the colour where the star has
    // alpha, keeping its edges.
    renderer.render(&painter, QRectF(QPointF(0, 0), pixels));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

void AppRatingBar::paintEvent(QPaintEvent *) {
    const AppColor &colors = AppTheme::colors();
    // Colours are read only when the images are made again.
    if (m_ratedStar.isNull() || !qFuzzyCompare(m_ratedStar.devicePixelRatio(), devicePixelRatioF())) {
        m_ratedStar = star(colors.warning());
        m_unratedStar = star(colors.gray300());
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_itemCount; ++i) {
        const QRectF box = starRect(i);
        const StarFill starFill = fill(i);
        // A half star gets the unrated image under a clipped rated half.
        painter.drawImage(box, starFill == StarFill::full ? m_ratedStar : m_unratedStar);
        if (starFill != StarFill::half) continue;
        // The rated half is the one on the leading side.
        painter.save();
        const qreal halfWidth = box.width() / 2;
        // Right to left, the leading half is the right one.
        painter.setClipRect(
            QRectF(rightToLeft ? box.left() + halfWidth : box.left(), box.top(), halfWidth, box.height()));
        painter.drawImage(box, m_ratedStar);
        painter.restore();
    }
}

// Updates without calling back; release does that.
void AppRatingBar::follow(const QPointF &point) {
    const double value = ratingAt(point);
    if (value == m_rating) return;
    m_rating = value;
    nameRating();
    update();
}

void AppRatingBar::mousePressEvent(QMouseEvent *event) {
    if (m_readOnly || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press sets the rating at once, before any move.
    m_pressed = true;
    follow(event->position());
}

void AppRatingBar::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    follow(event->position());
}

void AppRatingBar::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    follow(event->position());
    // Called once per drag, with the rating where it was released.
    if (m_onRatingUpdate) m_onRatingUpdate(m_rating);
}

void AppRatingBar::changeEvent(QEvent *event) {
    // Stars are mirrored by direction, so they must be repainted.
    if (event->type() == QEvent::LayoutDirectionChange) update();
    // ratingText is localized, so the name or value is sent again.
    if (event->type() == QEvent::LocaleChange) nameRating();
    QWidget::changeEvent(event);
}
