/*
 * Builds a course card as a button. Its face is a cover beside a column of name, instructor,
 * rating and prices, wrapped in a soft-shadow box. The two price helpers decide the price texts
 * from the course alone, and the constructor formats them once through a copied PriceFormatter. A
 * click ends in the button's clicked signal, which runs onTap. The optional heart runs its own
 * action through AuthGuard: either the given callback or the wishlist notifier's removal. Size
 * queries go to the layout so grids can fit rows to content, and the button itself paints nothing.
 */
#include "features/courses/presentation/widgets/course_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/components/favorite_button_component.h"
#include "core/design_system/app_theme.h"
#include "core/utils/auth_guard.h"
#include "core/utils/price_formatter.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"
#include "features/wishlist/presentation/remove_course_from_wishlist_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

// A free course reads "Free" even when its price field is non-zero.
QString coursePriceText(const Course &course, const PriceFormatter &formatter, const AppLocalizations &l10n)
{
    return course.isFree ? l10n.commonFree() : formatter.labelText(course.price);
}

// For example, a price of 50 with a former price of 80 gives 80. A former price of 50 gives none,
// since it is not above the price, and a free course gives none. The negated comparison also turns
// a NaN former price into none.
std::optional<double> courseFormerPrice(const Course &course)
{
    if (course.isFree || !course.insteadOfPrice || !(*course.insteadOfPrice > course.price))
        return std::nullopt;
    return course.insteadOfPrice;
}

CourseCard::CourseCard(state::Container &container, bool showFavoriteButton, std::shared_ptr<const Course> course,
                       std::function<void()> onTap, FavoriteAction onFavoriteTap, QWidget *parent)
    : QAbstractButton(parent), m_container(container), m_course(std::move(course))
{
    setObjectName(QStringLiteral("courseCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The text is never painted, since paintEvent draws nothing, but it stays the button's text
    // for anything that reads it.
    setText(m_course->name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // onTap is moved into the slot. An empty one makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });

    const AppColor &colors = AppTheme::colors();
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    // The formatter is read once, so the labels do not follow later changes to it.
    const PriceFormatter formatter = container.read(priceFormatterProvider);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    AppImage *cover = AppImage::network(*container.read(imageCacheProvider), m_course->cover,
                                        Qt::KeepAspectRatioByExpanding, 96, 96, content);
    cover->setObjectName(QStringLiteral("courseCardCover"));
    row->addWidget(cover, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    row->addLayout(column, 1);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_name = new ElidedText(AppTextStyle::workSans14pxBold(), 2, content);
    m_name->setText(m_course->name);
    // The name is cut to two lines, and the whole name becomes the card's tooltip.
    m_name->showWholeAsToolTipOf(this);
    nameRow->addWidget(m_name, 1);
    if (showFavoriteButton) {
        // The slug is captured by value, so both nested callbacks carry their own copy.
        const QString slug = m_course->slug;
        m_heart = new FavoriteButtonComponent(
            m_course->isFavorite,
            [this, slug, onFavoriteTap = std::move(onFavoriteTap)] {
                // The guard may wait for sign-in; the card is its context.
                (void)AuthGuard::guard(this, m_container, [this, onFavoriteTap, slug] {
                    // Without a callback, the card removes the course from the wishlist itself.
                    // The result of that call is discarded.
                    if (onFavoriteTap)
                        onFavoriteTap(slug);
                    else
                        (void)m_container.notifier(removeCourseFromWishlistNotifierProvider).removeCourseFromWishlist(slug);
                });
            },
            content);
        nameRow->addWidget(m_heart, 0, Qt::AlignTop);
    }
    column->addLayout(nameRow);

    auto *instructor = new ElidedText(AppTextStyle::workSans12pxRegular(), 1, content, colors.gray700());
    instructor->setText(m_course->instructor.name);
    column->addWidget(instructor);

    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(4);
    auto *stars = new AppRatingBar(m_course->rating, true, 14);
    // The stars ignore the mouse, so a press on them reaches the card.
    stars->setAttribute(Qt::WA_TransparentForMouseEvents);
    ratingRow->addWidget(stars);
    m_rating = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = colors.gray700(), .wordWrap = false});
    // For example, a rating of 4.27 with 130 enrollments reads "4.3 (130)".
    m_rating->setText(QStringLiteral("%1 (%2)")
                          .arg(QString::number(m_course->rating, 'f', 1))
                          .arg(m_course->enrollmentsCount));
    ratingRow->addWidget(m_rating);
    ratingRow->addStretch(1);
    column->addLayout(ratingRow);

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(8);
    m_price = appText(AppTextStyle::workSans14pxBold(), content, {.colour = colors.primary(), .wordWrap = false});
    m_price->setText(coursePriceText(*m_course, formatter, l10n));
    priceRow->addWidget(m_price);
    m_formerPrice = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = colors.gray650(), .wordWrap = false});
    QFont struck = m_formerPrice->font();
    struck.setStrikeOut(true);
    m_formerPrice->setFont(struck);
    if (const auto former = courseFormerPrice(*m_course))
        m_formerPrice->setText(formatter.labelText(*former));
    // The strike-through label is hidden whenever courseFormerPrice gave nothing.
    m_formerPrice->setVisible(!m_formerPrice->text().isEmpty());
    priceRow->addWidget(m_formerPrice);
    priceRow->addStretch(1);
    column->addLayout(priceRow);
    column->addStretch(1);

    auto *card = new SoftShadowContainer(content, QMargins(12, 12, 12, 12), 12, std::nullopt, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    HoverHighlight::attach(this);
}

QString CourseCard::nameText() const
{
    return m_name->text();
}

QString CourseCard::ratingText() const
{
    return m_rating->text();
}

QString CourseCard::priceText() const
{
    return m_price->text();
}

QString CourseCard::formerPriceText() const
{
    return m_formerPrice->text();
}

QSize CourseCard::sizeHint() const
{
    // The hint is the layout's, so it covers the shadow box and everything inside it.
    return layout()->sizeHint();
}

int CourseCard::heightForWidth(int width) const
{
    // Height follows width because the name may take one or two lines.
    return layout()->totalHeightForWidth(width);
}
