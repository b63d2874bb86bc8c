/*
 * Paints the splash logo and app name at a progress from 0 to 1. The logo grows from half size
 * with an overshoot and fades in over the first 60 %. The name fades in over the last 60 % and
 * slides left into place. The logo image is read on a worker from the constructor and collected by
 * the first paint. Sizes come from the logo size, the gap and the measured name, and a locale
 * change re-reads the name and asks for a new layout.
 */
#include "features/splash/presentation/splash_row.h"

#include <algorithm>
#include <memory>

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/worker_pool.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/text_line.h"
#include "generated/l10n/app_localizations.h"

namespace {

// The share of [begin, end] that t has covered.
double interval(double t, double begin, double end) {
    // For example, t = 0.7 on [0.4, 1.0] gives 0.5; values outside the interval clamp to 0 or 1.
    return std::clamp((t - begin) / (end - begin), 0.0, 1.0);
}

} // namespace

SplashRow::SplashRow(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Fixed, not inherited: the row reads left to right in both languages.
    setLayoutDirection(Qt::LeftToRight);
    m_logoReading = startOnWorker([] { return readAssetImage(QStringLiteral("assets/images/app_logo.png")); });
    setFont(AppTextStyle::workSans20pxSemibold().font());
    readName();
}

double SplashRow::logoScale(double t) {
    // Runs from 0.5 at t = 0 to 1 at t = 1; OutBack overshoots past full size before it settles.
    return 0.5 + 0.5 * QEasingCurve(QEasingCurve::OutBack).valueForProgress(std::clamp(t, 0.0, 1.0));
}

double SplashRow::logoFade(double t) {
    return QEasingCurve(QEasingCurve::InQuad).valueForProgress(interval(t, 0.0, 0.6));
}

double SplashRow::textFade(double t) {
    return QEasingCurve(QEasingCurve::InQuad).valueForProgress(interval(t, 0.4, 1.0));
}

double SplashRow::textSlide(double t) {
    // At t = 0 the name is shifted by 0.8 of its width, and at t = 1 by nothing.
    return 0.8 * (1.0 - QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::clamp(t, 0.0, 1.0)));
}

const QImage &SplashRow::logoImage() {
    // Waits only for what is left of the same reading the constructor would
    // otherwise have done itself.
    if (m_logoReading) {
        // result() blocks until the worker is done. Resetting the optional makes later calls
        // return the cached image at once.
        m_logo = m_logoReading->result();
        m_logoReading.reset();
    }
    return m_logo;
}

void SplashRow::setProgress(double progress) {
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void SplashRow::readName() {
    m_name = AppLocalizations::of(locale()).splashScreenAppNameLabel();
    updateGeometry();
    update();
}

int SplashRow::nameWidth() const {
    return QFontMetrics(font()).horizontalAdvance(m_name);
}

QSize SplashRow::sizeHint() const {
    return {kLogoSize + kGap + nameWidth(), std::max(kLogoSize, measureTextLine(font(), m_name).pixelHeight())};
}

QRect SplashRow::logoRect() const {
    const QSize hint = sizeHint();
    // The whole row, as wide as the hint, is centred across the widget, and the logo is centred on
    // its own 110 pixels vertically.
    const QPoint origin((width() - hint.width()) / 2, (height() - kLogoSize) / 2);
    return {origin, QSize(kLogoSize, kLogoSize)};
}

QRect SplashRow::nameRect() const {
    // As tall as the name's fonts take (the Arabic name's reach lower).
    const int lineHeight = measureTextLine(font(), m_name).pixelHeight();
    const QRect logo = logoRect();
    // right() is one less than the edge, hence the +1: a logo at x 0 has right() 109, so the name
    // starts at 122.
    return {logo.right() + 1 + kGap, (height() - lineHeight) / 2, nameWidth(), lineHeight};
}

void SplashRow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) readName();
}

void SplashRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const double rowOpacity = logoFade(m_progress);

    const QRect logo = logoRect();
    const double scale = logoScale(m_progress);
    painter.save();
    painter.setOpacity(rowOpacity);
    // Scales about the logo's centre: move the origin there, scale, then shift back by half the
    // logo size to draw from the square's corner.
    painter.translate(QPointF(logo.center()) + QPointF(0.5, 0.5));
    painter.scale(scale, scale);
    painter.translate(-kLogoSize / 2.0, -kLogoSize / 2.0);
    if (!logoImage().isNull()) painter.drawImage(QRectF(0, 0, kLogoSize, kLogoSize), logoImage());
    painter.restore();

    const QRect name = nameRect();
    // The name's opacity is the row's fade times its own. At t = 0.7 that is 1 × 0.25.
    painter.setOpacity(rowOpacity * textFade(m_progress));
    painter.setPen(AppTheme::primary());
    painter.setFont(font());
    drawTextLine(painter, name.translated(qRound(textSlide(m_progress) * name.width()), 0),
                 Qt::AlignLeft | Qt::AlignVCenter, m_name);
}
