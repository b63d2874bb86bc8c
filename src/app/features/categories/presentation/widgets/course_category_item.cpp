/*
 * Draws one category tile as a focusable button: a rounded background in the theme's category
 * colour, a column of picture, stretch, two-line name and localized course count, and an outline
 * while focused. The child widgets ignore the mouse, so every press lands on the button and its
 * clicked signal runs the tap callback. The picture is loaded through the container's image cache
 * from the category's image address.
 */
#include "features/categories/presentation/widgets/course_category_item.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/hover_highlight.h"
#include "core/widgets/image_cache.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {
// The background, the focus outline and the hover highlight all use this radius, so their corners
// match.
constexpr int kRadius = 12;
// Side of the picture box in pixels.
constexpr int kPictureSize = 40;
} // namespace

CourseCategoryItem::CourseCategoryItem(state::Container &container, std::shared_ptr<const Category> category,
                                       std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_category(std::move(category))
{
    setObjectName(QStringLiteral("courseCategoryItem"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The button's own text is the name, though paintEvent never draws it; the visible name is
    // m_name.
    setText(m_category->name);
    // The callback is moved into the lambda; an empty std::function makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });

    const AppColor &colors = AppTheme::colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // Until the picture loads, or when it is no valid SVG, its box stays
    // empty on the tile.
    m_picture = AppIcon::network(*container.read(imageCacheProvider), m_category->image, kPictureSize, colors.primary(),
                                 std::nullopt, std::nullopt, this);
    // Mouse events pass through to the button, so a press on the picture still taps the tile.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_picture, 0, Qt::AlignLeading);
    // The stretch keeps the picture at the top and pushes the name and count to the bottom.
    column->addStretch(1);
    m_name = new ElidedText(AppTextStyle::workSans14pxBold(), 2, this);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setText(m_category->name);
    m_name->showWholeAsToolTipOf(this);
    column->addWidget(m_name);
    m_count = appText(AppTextStyle::workSans12pxRegular(), this, {.colour = colors.primary(), .wordWrap = false});
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The count is localized once, at construction; the tile has no changeEvent, so a later locale
    // change leaves it as it was.
    m_count->setText(AppLocalizations::of(locale()).commonNoOfCourses(m_category->coursesCount));
    column->addWidget(m_count, 0, Qt::AlignLeading);
    HoverHighlight::attach(this, {.radius = kRadius});
}

QString CourseCategoryItem::nameText() const
{
    return m_name->text();
}

QString CourseCategoryItem::countText() const
{
    return m_count->text();
}

// The hint comes from the layout: 16 px margins around the 40 px picture, 8 px gaps and the two
// texts.
QSize CourseCategoryItem::sizeHint() const
{
    return layout()->sizeHint();
}

void CourseCategoryItem::paintEvent(QPaintEvent *)
{
    // The background is drawn first, filling the whole rect with no pen.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::colors().categories());
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The 1.5 px outline is inset by half its width, 0.75, so the whole stroke stays inside the
    // rect and is not clipped at the edges.
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::primary(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    }
}
