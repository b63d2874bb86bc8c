#include "modules/media/composed_layers.h"

#include <algorithm>

#include <QChildEvent>
#include <QColor>
#include <QEvent>
#include <QTimer>
#include <QtMath>

#include "core/modules/media_module.h"

namespace {

QColor fillOf(const QWidget *layer) {
    return layer->property(kComposedFillOverVideo).value<QColor>();
}

// `rect` of `widget` in `view`'s pixels at `ratio`.
QRect pixelsIn(const QWidget *widget, const QWidget *view, qreal ratio) {
    // Stacked over the view, not inside it: through the window they share.
    const QWidget *top = view->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0)) - view->mapTo(top, QPoint(0, 0));
    return QRect(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                 QSize(qCeil(widget->width() * ratio), qCeil(widget->height() * ratio)));
}

} // namespace

ComposedLayers::ComposedLayers(std::function<void()> changed, QObject *parent)
    : QObject(parent), m_changed(std::move(changed)) {}

void ComposedLayers::watch(QWidget *widget) {
    widget->installEventFilter(this);
    m_watched.emplace_back(widget);
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child); childWidget != nullptr && !childWidget->isWindow())
            watch(childWidget);
}

void ComposedLayers::unwatchAll() {
    for (const QPointer<QWidget> &widget : m_watched)
        if (widget) widget->removeEventFilter(this);
    m_watched.clear();
}

QWidget *ComposedLayers::pictureOf(QWidget *widget) const {
    for (QWidget *part = widget; part != nullptr; part = part->parentWidget()) {
        QWidget *parent = part->parentWidget();
        for (const QPointer<QWidget> &layer : m_layers) {
            if (layer == part && !fillOf(part).isValid()) return part;
            if (layer == parent && fillOf(parent).isValid()) return part;
        }
    }
    return nullptr;
}

void ComposedLayers::changedLater() {
    m_stale = true;
    if (m_told || !m_changed) return;
    m_told = true;
    QTimer::singleShot(0, this, [this] {
        m_told = false;
        m_changed();
    });
}

bool ComposedLayers::eventFilter(QObject *watched, QEvent *event) {
    if (m_drawing) return false;
    switch (event->type()) {
    case QEvent::Paint:
        // It painted: its picture is out of date. Moving alone keeps it.
        if (QWidget *whole = pictureOf(static_cast<QWidget *>(watched))) m_pictures.erase(whole);
        changedLater();
        break;
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            child != nullptr && !child->isWindow())
            watch(child);
        changedLater();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildRemoved:
    case QEvent::ZOrderChange:
    case QEvent::DynamicPropertyChange:
        changedLater();
        break;
    default:
        break;
    }
    return false;
}

bool ComposedLayers::picture(QWidget *widget, qreal ratio, bool mayDraw, QImage &image) {
    if (const auto found = m_pictures.find(widget); found != m_pictures.end()) {
        image = found->second;
        return true;
    }
    if (!mayDraw) return false;
    const QSize pixels(qCeil(widget->width() * ratio), qCeil(widget->height() * ratio));
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    // Its own painting and its children's, over nothing: laid over a frame
    // it gives what painting it over that frame gives.
    m_drawing = true;
    widget->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    m_drawing = false;
    // Laid by frame pixels.
    drawn.setDevicePixelRatio(1.0);
    m_pictures.emplace(widget, drawn);
    image = drawn;
    return true;
}

std::shared_ptr<const FrameOverlay> ComposedLayers::overlay(const std::vector<QWidget *> &layers,
                                                            const QWidget *view, qreal ratio, bool mayDraw) {
    const bool same = std::equal(layers.begin(), layers.end(), m_layers.begin(), m_layers.end(),
                                 [](QWidget *a, const QPointer<QWidget> &b) { return a == b.data(); });
    if (!same || ratio != m_ratio) {
        unwatchAll();
        m_layers.assign(layers.begin(), layers.end());
        for (QWidget *layer : layers) watch(layer);
        m_pictures.clear();
        m_overlay.reset();
        m_ratio = ratio;
        m_stale = true;
    }
    if (layers.empty()) return nullptr;
    if (!m_stale && m_overlay) return m_overlay;
    auto made = std::make_shared<FrameOverlay>();
    bool whole = true;
    auto add = [&](QWidget *widget) {
        QImage image;
        if (!picture(widget, ratio, mayDraw, image)) {
            whole = false;
            return;
        }
        made->layers.push_back(FrameOverlay::Layer{QRect(pixelsIn(widget, view, ratio).topLeft(), image.size()), 0, image});
    };
    for (QWidget *layer : layers) {
        const QColor fill = fillOf(layer);
        if (!fill.isValid()) {
            add(layer);
            continue;
        }
        if (fill.alpha() > 0)
            made->layers.push_back(FrameOverlay::Layer{pixelsIn(layer, view, ratio), qPremultiply(fill.rgba()), {}});
        for (QObject *child : layer->children())
            if (auto *part = qobject_cast<QWidget *>(child); part != nullptr && !part->isWindow() && part->isVisible())
                add(part);
    }
    // Out of date for now: the one before stands until the next may draw.
    if (!whole) return m_overlay;
    m_overlay = std::move(made);
    m_stale = false;
    return m_overlay;
}
