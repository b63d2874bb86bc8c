#pragma once

#include <algorithm>
#include <climits>
#include <optional>

#include <QFont>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

// What of a widget's text its painting cuts: the text is painted once more
// with no clip, and its ink is weighed against the clip the widget painted
// it under (the painter's clip, the widget's own area).
namespace text_ink {

// One run of text as a widget drew it, and the area its ink was let through.
struct DrawnText {
    QTransform transform;
    QFont font;
    QPointF at;  // the run's left end on its baseline
    QString text;
    bool rightToLeft = false;
    QRegion shownArea;  // in device pixels
};

// Keeps the text drawn into it with the clip in force; draws nothing.
class TextRecordingEngine final : public QPaintEngine {
public:
    explicit TextRecordingEngine(QSize size) : QPaintEngine(QPaintEngine::AllFeatures), m_size(size) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) m_transform = state.transform();
        if (dirty & DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
        if (dirty & (DirtyClipRegion | DirtyClipPath)) {
            const QTransform transform = state.transform();
            QRegion area;
            if (dirty & DirtyClipRegion)
                area = transform.map(state.clipRegion());
            else
                area = QRegion(transform.map(state.clipPath()).toFillPolygon().toPolygon());
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clip.reset();
                break;
            case Qt::ReplaceClip:
                m_clip = area;
                m_clipEnabled = true;
                break;
            case Qt::IntersectClip:
                m_clip = m_clip ? m_clip->intersected(area) : area;
                m_clipEnabled = true;
                break;
            }
        }
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override {
        if (item.text().trimmed().isEmpty()) return;
        QRegion shown(QRect(QPoint(0, 0), m_size));
        if (!systemClip().isEmpty()) shown &= systemClip();
        if (m_clipEnabled && m_clip) shown &= *m_clip;
        drawn.append({m_transform, item.font(), p, item.text(), bool(item.renderFlags() & QTextItem::RightToLeft),
                      shown});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText> drawn;

private:
    QSize m_size;
    QTransform m_transform;
    bool m_clipEnabled = false;
    std::optional<QRegion> m_clip;
};

class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : m_size(size), m_engine(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<DrawnText> drawn() const { return m_engine.drawn; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

struct InkCut {
    double ink = 0;  // all of the text's ink, painted with no clip
    double cut = 0;  // the part of it outside what the widget let through
    QStringList texts;
    double cutShare() const { return ink == 0 ? 1.0 : cut / ink; }
};

// The text `widget` paints (children included) and how much of its ink
// the widget's painting cuts.
inline InkCut inkCutOf(QWidget &widget) {
    constexpr int margin = 64;
    TextRecordingDevice device(widget.size());
    widget.render(&device);
    InkCut result;
    for (const DrawnText &text : device.drawn()) {
        result.texts << text.text;
        QImage unclipped(widget.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
        unclipped.fill(Qt::transparent);
        {
            QPainter painter(&unclipped);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setTransform(text.transform * QTransform::fromTranslate(margin, margin));
            painter.setFont(text.font);
            painter.setPen(Qt::black);
            painter.setLayoutDirection(text.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            painter.drawText(text.at, text.text);
        }
        for (int y = 0; y < unclipped.height(); ++y)
            for (int x = 0; x < unclipped.width(); ++x) {
                const int alpha = qAlpha(unclipped.pixel(x, y));
                if (alpha == 0) continue;
                result.ink += alpha / 255.0;
                if (!text.shownArea.contains(QPoint(x - margin, y - margin))) result.cut += alpha / 255.0;
            }
    }
    return result;
}

}  // namespace text_ink
