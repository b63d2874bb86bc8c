#include "features/home/presentation/widgets/home_category_item.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "state/container.h"

namespace {

constexpr int kCategorySquare = 64;

// The light square the picture sits on.
class CategorySquare final : public QWidget {
public:
    explicit CategorySquare(QWidget *parent) : QWidget(parent) { setFixedSize(kCategorySquare, kCategorySquare); }

protected:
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
    setFixedWidth(kCategorySquare + 8);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *square = new CategorySquare(this);
    auto *inSquare = new QVBoxLayout(square);
    inSquare->setContentsMargins(14, 14, 14, 14);
    AppIcon *picture = AppIcon::network(*container.read(imageCacheProvider), m_category->image, 36,
                                        AppTheme::colors().primary(), std::nullopt, std::nullopt, square);
    picture->setObjectName(QStringLiteral("homeCategoryItemPicture"));
    inSquare->addWidget(picture, 0, Qt::AlignCenter);
    column->addWidget(square, 0, Qt::AlignHCenter);

    auto *name = new ElidedText(AppTextStyle::workSans12pxRegular(), 1, this);
    name->setObjectName(QStringLiteral("homeCategoryItemName"));
    name->setText(m_category->name);
    column->addWidget(name);
    column->addStretch(1);
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize HomeCategoryItem::sizeHint() const
{
    return layout()->sizeHint();
}
