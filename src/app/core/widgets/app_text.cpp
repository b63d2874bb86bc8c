#include "core/widgets/app_text.h"

#include <optional>

#include <QEvent>
#include <QStyle>

namespace {

// Qt puts a plain label's start by the direction of its own text: an English
// title, a transfer detail or a row of digits in an Arabic screen would stand
// at the left while the texts around it stand at the right. This turns the
// label's start or end alignment into the side of its layout's direction
// (the text itself keeps its own reading order), and again when the
// direction changes or the screen gives the label a new alignment.
class LayoutSideAlignment final : public QObject {
public:
    static constexpr const char *kName = "layoutSideAlignment";

    explicit LayoutSideAlignment(QLabel *label) : QObject(label), m_label(label)
    {
        setObjectName(QLatin1String(kName));
        label->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label) {
            switch (event->type()) {
            case QEvent::LayoutDirectionChange:
            case QEvent::Polish:
            // An alignment set after the label was shown.
            case QEvent::Paint:
                place();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const Qt::Alignment current = m_label->alignment();
        if (current != m_placed)
            m_logical = current;
        Qt::Alignment placed = m_logical;
        // A centred or absolute alignment has no reading side.
        if (!(placed & Qt::AlignAbsolute) && (placed & (Qt::AlignLeft | Qt::AlignRight)))
            placed = QStyle::visualAlignment(m_label->layoutDirection(), placed);
        m_placed = placed;
        if (placed != current)
            m_label->setAlignment(placed);
    }

    QLabel *m_label;
    Qt::Alignment m_logical;
    std::optional<Qt::Alignment> m_placed;
};

} // namespace

void styleAppText(QLabel *label, const TextStyle &style, AppTextOptions options) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(options.wordWrap);
    if (options.alignment) label->setAlignment(options.alignment);
    label->setFont(style.font());
    const QColor colour = options.colour.isValid() ? options.colour : style.color;
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        // Inside a button a label would draw with the button's text colour.
        label->setForegroundRole(QPalette::WindowText);
    }
    alignToLayoutSide(label);
}

void alignToLayoutSide(QLabel *label) {
    if (!label->findChild<QObject *>(QLatin1String(LayoutSideAlignment::kName), Qt::FindDirectChildrenOnly))
        new LayoutSideAlignment(label);
}

QLabel *appText(const TextStyle &style, QWidget *parent, AppTextOptions options) {
    auto *label = new QLabel(parent);
    styleAppText(label, style, options);
    return label;
}
