/*
 * Draws selectable pill chips and lays them out by hand in wrapping rows, showing either a spinner
 * box or a "no options" label in their place. setChoices rebuilds every chip from the given items
 * and moves the focus to the new chip with the same id. arrange() both places the children and
 * measures the height, so sizeHint, heightForWidth and resizeEvent agree. A chip's click reaches
 * the callback through a queued call, because the callback may rebuild this list.
 */
#include "features/search/presentation/widgets/filter_chip_list.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/routes/keyboard_focus.h"
#include "core/routes/navigator.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_text.h"
#include "core/widgets/spinners.h"
#include "core/widgets/text_line.h"
#include "generated/l10n/app_localizations.h"

namespace {
// Every chip is laid out at this height, whatever its size hint gives.
constexpr int kChipHeight = 36;
constexpr int kChipPadding = 14;
constexpr int kCheckWidth = 18;
constexpr int kSpacing = 8;
constexpr int kSpinnerBoxHeight = 48;
} // namespace

FilterChip::FilterChip(const QString &label, qint64 id, bool selected, QWidget *parent)
    : QAbstractButton(parent), m_id(id), m_selected(selected)
{
    setObjectName(QStringLiteral("filterChip"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppTextStyle::workSans14pxMedium().font());
}

QSize FilterChip::sizeHint() const
{
    // Room for shaped text (Arabic) that measures a little short.
    const int textWidth = fontMetrics().boundingRect(text()).width() + 12;
    // Never lower than the label's line (a larger text size).
    const int height = qMax(kChipHeight, measureTextLine(font(), text()).pixelHeight() + 4);
    // For a 60-pixel text: 60 + 12 + 28 = 100 wide, or 122 when selected, which adds the check
    // mark and a 4-pixel gap.
    return {textWidth + 2 * kChipPadding + (m_selected ? kCheckWidth + 4 : 0), height};
}

void FilterChip::paintEvent(QPaintEvent *)
{
    const AppColor &colors = AppTheme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1-pixel border on whole pixels; a radius of half the height
    // gives fully round ends.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(shape, m_selected ? colors.primary() : colors.gray100());
    // The border shows on unselected chips and, in the primary colour, on any chip that has the
    // focus.
    if (!m_selected || hasFocus()) {
        painter.setPen(QPen(hasFocus() ? colors.primary() : colors.gray300(), 1));
        painter.drawPath(shape);
    }
    const QColor ink = m_selected ? colors.white() : colors.gray800();
    QRect area = rect().adjusted(kChipPadding, 0, -kChipPadding, 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (m_selected) {
        // The check mark at the start of the chip.
        const qreal x = rtl ? area.right() - kCheckWidth + 3 : area.left() + 3;
        const qreal y = height() / 2.0;
        QPainterPath check;
        check.moveTo(x, y);
        check.lineTo(x + 4.5, y + 4.5);
        check.lineTo(x + 12, y - 4.5);
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
        // The text loses the mark's width plus its gap on that same side.
        area = rtl ? area.adjusted(0, 0, -(kCheckWidth + 4), 0) : area.adjusted(kCheckWidth + 4, 0, 0, 0);
    }
    painter.setPen(ink);
    painter.setFont(font());
    drawTextLine(painter, area, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

FilterChipList::FilterChipList(std::function<void(qint64)> onSelected, QWidget *parent)
    : QWidget(parent), m_onSelected(std::move(onSelected)), m_spinnerBox(new QWidget(this)),
      m_noOptions(appText(AppTextStyle::workSans14pxRegular(), this,
                          {.colour = AppTheme::colors().gray700(), .wordWrap = false}))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *spinnerLayout = new QVBoxLayout(m_spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(new RingSpinner(22, AppTheme::primary(), 2.5, 1000), 0, Qt::AlignCenter);
    m_spinnerBox->setObjectName(QStringLiteral("chipListSpinner"));
    m_spinnerBox->hide();
    m_noOptions->setText(AppLocalizations::of(locale()).filterBottomSheetNoOptionsLabel());
    m_noOptions->setObjectName(QStringLiteral("noOptions"));
    m_noOptions->hide();
}

void FilterChipList::setChoices(const Items &items, std::optional<qint64> selected, bool loading)
{
    // The chip with the focus is made again: the new one takes it over, with
    // the keyboard's mark where the old one had it.
    std::optional<qint64> focusedId;
    bool marked = false;
    for (FilterChip *chip : std::as_const(m_chips))
        if (chip->hasFocus()) {
            focusedId = chip->id();
            const Navigator *navigator = Navigator::of(this);
            marked = navigator && navigator->keyboardFocus() && navigator->keyboardFocus()->markedWidget() == chip;
        }
    // The old chips are deleted right away, which is why a click's callback runs only after a
    // queued call.
    qDeleteAll(m_chips);
    m_chips.clear();
    m_spinnerBox->setVisible(loading);
    // With chips present, both the spinner and the label are hidden.
    m_noOptions->setVisible(!loading && items.isEmpty());
    // While loading, `items` is ignored and no chips are made.
    if (!loading) {
        for (const auto &item : items) {
            auto *chip = new FilterChip(item->name, item->id, selected == item->id, this);
            const qint64 id = item->id;
            connect(chip, &QAbstractButton::clicked, this, [this, id] {
                // Later: the callback rebuilds this list, chip included.
                QMetaObject::invokeMethod(
                    this, [this, id] { m_onSelected(id); }, Qt::QueuedConnection);
            });
            chip->show();
            m_chips.append(chip);
            // The Tab reason brings the keyboard mark back; any other reason leaves it off.
            if (focusedId == id) chip->setFocus(marked ? Qt::TabFocusReason : Qt::OtherFocusReason);
        }
    }
    // Places the children now at the current width, then lets the parent layout ask for the new
    // height.
    arrange(width(), true);
    updateGeometry();
}

bool FilterChipList::showsSpinner() const
{
    return !m_spinnerBox->isHidden();
}

bool FilterChipList::showsNoOptions() const
{
    return !m_noOptions->isHidden();
}

int FilterChipList::arrange(int width, bool place) const
{
    // The spinner takes precedence over the label and the chips, always 48 high.
    if (!m_spinnerBox->isHidden()) {
        if (place)
            m_spinnerBox->setGeometry(0, 0, width, kSpinnerBoxHeight);
        return kSpinnerBoxHeight;
    }
    if (!m_noOptions->isHidden()) {
        // The label gets 4 pixels above and below: a label 20 high gives 28, placed at y 4 with
        // height 20.
        const int height = m_noOptions->sizeHint().height() + 8;
        if (place)
            m_noOptions->setGeometry(0, 4, width, height - 8);
        return height;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    for (FilterChip *chip : m_chips) {
        // A chip is never wider than the list; with a width of 0 or less it gets 1.
        const int chipWidth = std::min(chip->sizeHint().width(), std::max(width, 1));
        // A new row starts only when the row already holds a chip, so a wide chip first in its row
        // stays where it is.
        if (x > 0 && x + chipWidth > width) {
            x = 0;
            y += kChipHeight + kSpacing;
        }
        if (place)
            chip->setGeometry(rtl ? width - x - chipWidth : x, y, chipWidth, kChipHeight);
        x += chipWidth + kSpacing;
    }
    // Three rows end at y = 2 × (36 + 8) = 88, so the height is 124; no chips means 0.
    return m_chips.isEmpty() ? 0 : y + kChipHeight;
}

int FilterChipList::oneRowHeight()
{
    // One row of chips or the spinner box, whichever is taller: 48.
    return std::max(kChipHeight, kSpinnerBoxHeight);
}

QSize FilterChipList::sizeHint() const
{
    // Before the first layout the width may be 0, so the hint measures at no less than 200.
    const int w = std::max(width(), 200);
    return {w, arrange(w, false)};
}

QSize FilterChipList::minimumSizeHint() const
{
    // Any width will do, but the height must still hold the chips wrapped at the current width.
    return {0, heightForWidth(std::max(width(), 200))};
}

int FilterChipList::heightForWidth(int width) const
{
    return arrange(width, false);
}

void FilterChipList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}
