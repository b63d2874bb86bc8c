/*
 * Builds a category tile as a button that paints nothing itself. A rounded square, painted in the
 * categories colour, holds the network icon, and a one-line elided name sits below it. The tile's
 * width comes from the name's measured width, clamped between the square plus a margin and the
 * widest allowed. Every child ignores the mouse, so clicks and hovers reach the button.
 */
#include "features/home/presentation/widgets/home_category_item.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/hover_highlight.h"
#include "core/widgets/image_cache.h"
#include "state/container.h"

namespace {

constexpr int kCategorySquare = 64;
// A tile grows with its name up to this width; a longer name is cut.
constexpr int kCategoryWidest = 128;

// The light square the picture sits on.
class CategorySquare final : public QWidget {
public:
    explicit CategorySquare(QWidget *parent) : QWidget(parent) { setFixedSize(kCategorySquare, kCategorySquare); }

protected:
    // Drawn on each paint, so the fill follows the theme's current categories colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().categories());
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

HomeCategoryItem::HomeCategoryItem(state::Container &container, std::shared_ptr<const Category> category,
                                   std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_category(std::move(category))
{
    setObjectName(QStringLiteral("homeCategoryItem"));
    setText(m_category->name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *square = new CategorySquare(this);
    auto *inSquare = new QVBoxLayout(square);
    // 14 px on each side of the 64 px square leaves 36 px, which is the icon's size.
    inSquare->setContentsMargins(14, 14, 14, 14);
    AppIcon *picture = AppIcon::network(*container.read(imageCacheProvider), m_category->image, 36,
                                        AppTheme::colors().primary(), std::nullopt, std::nullopt, square);
    picture->setObjectName(QStringLiteral("homeCategoryItemPicture"));
    inSquare->addWidget(picture, 0, Qt::AlignCenter);
    column->addWidget(square, 0, Qt::AlignHCenter);

    const TextStyle nameStyle = AppTextStyle::workSans12pxRegular();
    auto *name = new ElidedText(nameStyle, 1, this);
    name->setObjectName(QStringLiteral("homeCategoryItemName"));
    name->setText(m_category->name);
    name->setCentred(true);
    // The tooltip goes on the button, because the name label itself ignores the mouse.
    name->showWholeAsToolTipOf(this);
    column->addWidget(name);
    // The whole name where the strip has room for it (it scrolls sideways).
    const int nameWidth = QFontMetrics(nameStyle.font()).horizontalAdvance(m_category->name) + 2;
    // Clamped to 72..128. A name 40 px wide gives 72; one 100 px wide gives 102; one 200 px wide
    // gives 128 and is elided.
    setFixedWidth(std::clamp(nameWidth, kCategorySquare + 8, kCategoryWidest));
    column->addStretch(1);
    // This runs after all children exist, so each of them passes clicks and hovers to the button.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    HoverHighlight::attach(this);
}

QSize HomeCategoryItem::sizeHint() const
{
    // The hint comes from the layout; the fixed width set in the constructor still bounds the real
    // size.
    return layout()->sizeHint();
}
