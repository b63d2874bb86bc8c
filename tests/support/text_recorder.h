#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTextItem>
#include <QTransform>

// A paint device that draws nothing and records where each run of text went:
// what a widget or a delegate painted, read as positions rather than pixels.
// A widget renders into it with QWidget::render(&recorder).
class TextRecorder final : public QPaintDevice {
public:
    struct Run {
        QString text;
        QFont font;
        qreal left = 0;  // device coordinates
        qreal right = 0;
        qreal baseline = 0;  // device y of the run's baseline
        // As the painter drew it: its transform, the run's left end on its
        // baseline before that, its direction, and the device pixels the
        // clip in force let through.
        QTransform transform{};
        QPointF at{};
        bool rightToLeft = false;
        QRegion shownArea{};
    };

    explicit TextRecorder(QSize size) : m_engine(this), m_size(size) {}
    ~TextRecorder() override = default;

    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }
    const std::vector<Run> &runs() const { return m_runs; }
    void clear() { m_runs.clear(); }

    // The first run whose text contains `part`, or nullptr.
    const Run *find(const QString &part) const {
        for (const Run &run : m_runs)
            if (run.text.contains(part)) return &run;
        return nullptr;
    }

    // From the leftmost to the rightmost edge of every run that is not only
    // white space; nothing when no text was painted.
    std::optional<std::pair<qreal, qreal>> extent() const {
        std::optional<std::pair<qreal, qreal>> span;
        for (const Run &run : m_runs) {
            if (run.text.trimmed().isEmpty()) continue;
            if (!span) span = std::pair{run.left, run.right};
            span->first = qMin(span->first, run.left);
            span->second = qMax(span->second, run.right);
        }
        return span;
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder *owner) : QPaintEngine(QPaintEngine::AllFeatures), m_owner(owner) {}

        bool begin(QPaintDevice *) override {
            m_transform = {};
            m_clipEnabled = false;
            m_clip.reset();
            return true;
        }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override {
            const QPaintEngine::DirtyFlags dirty = state.state();
            if (dirty & QPaintEngine::DirtyTransform) m_transform = state.transform();
            if (dirty & QPaintEngine::DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
            if (dirty & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath)) {
                // Given in the coordinates of the transform in force then.
                const QTransform transform = state.transform();
                const QRegion area = (dirty & QPaintEngine::DirtyClipRegion)
                                         ? transform.map(state.clipRegion())
                                         : QRegion(transform.map(state.clipPath()).toFillPolygon().toPolygon());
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
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override {
            const QPointF start = m_transform.map(p);
            const QPointF end = m_transform.map(p + QPointF(item.width(), 0));
            QRegion shown(QRect(QPoint(0, 0), m_owner->m_size));
            if (!systemClip().isEmpty()) shown &= systemClip();
            if (m_clipEnabled && m_clip) shown &= *m_clip;
            m_owner->m_runs.push_back({item.text(), item.font(), qMin(start.x(), end.x()), qMax(start.x(), end.x()),
                                       start.y(), m_transform, p,
                                       bool(item.renderFlags() & QTextItem::RightToLeft), shown});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextRecorder *m_owner;
        QTransform m_transform;
        bool m_clipEnabled = false;
        std::optional<QRegion> m_clip;
    };

    Engine m_engine;
    QSize m_size;
    std::vector<Run> m_runs;
};
