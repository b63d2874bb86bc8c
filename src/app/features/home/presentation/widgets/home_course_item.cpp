/*
 * Builds a course card as a button that paints nothing itself. A content column holds the cover,
 * the two-line name, the stars with the rating and enrollment count, the instructor, and the price
 * row, and it is wrapped in a shadowed card. showPrices fills the prices at construction and again
 * on each locale change. The getters expose the shown texts and the star value. Every child
 * ignores the mouse, so the button takes every click.
 */
#include "features/home/presentation/widgets/home_course_item.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/utils/price_formatter.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "generated/intl/message_lookup.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr int kCourseCoverHeight = 110;
constexpr int kCourseItemPadding = 10;

} // namespace

HomeCourseItem::HomeCourseItem(state::Container &container, std::shared_ptr<const Course> course,
                               std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_course(std::move(course))
{
    setObjectName(QStringLiteral("homeCourseItem"));
    setText(m_course->name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The width is fixed so that every card in a strip is the same width.
    setFixedWidth(kWidth);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    const AppColor &colors = AppTheme::colors();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // 200 px minus 10 px of padding on each side gives a 180 px cover, the card's inner width.
    const int inner = kWidth - 2 * kCourseItemPadding;
    AppImage *cover = AppImage::network(*container.read(imageCacheProvider), m_course->cover,
                                        Qt::KeepAspectRatioByExpanding, inner, kCourseCoverHeight, content);
    cover->setObjectName(QStringLiteral("homeCourseItemCover"));
    cover->setFixedSize(inner, kCourseCoverHeight);
    column->addWidget(cover);

    // Two lines high in every case, so cards with short and long names line up.
    auto *name = new ElidedText(AppTextStyle::workSans14pxBold(), 2, content, {}, true);
    name->setObjectName(QStringLiteral("homeCourseItemName"));
    name->setText(m_course->name);
    name->showWholeAsToolTipOf(this);
    column->addWidget(name);

    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(4);
    // The bar gets the rating clamped to 0..5, so 5.7 draws five stars; the number beside it shows
    // the raw value.
    m_stars = new AppRatingBar(std::clamp(m_course->rating, 0.0, 5.0), true, 12, {}, {}, 0);
    ratingRow->addWidget(m_stars);
    m_rating = appText(AppTextStyle::workSans12pxRegular(), content, {.wordWrap = false});
    m_rating->setText(intl::realText(m_course->rating));
    ratingRow->addWidget(m_rating);
    m_enrollments = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = colors.gray700(), .wordWrap = false});
    // The count is shown in parentheses, so 42 reads as (42).
    m_enrollments->setText(QStringLiteral("(%1)").arg(m_course->enrollmentsCount));
    ratingRow->addWidget(m_enrollments);
    ratingRow->addStretch(1);
    column->addLayout(ratingRow);

    auto *instructor = new ElidedText(AppTextStyle::workSans12pxRegular(), 1, content, colors.gray700());
    instructor->setText(m_course->instructor.name);
    column->addWidget(instructor);

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(8);
    m_price = appText(AppTextStyle::workSans14pxBold(), content, {.colour = colors.primary(), .wordWrap = false});
    m_price->setObjectName(QStringLiteral("homeCourseItemPrice"));
    priceRow->addWidget(m_price);
    m_formerPrice = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = colors.gray650(), .wordWrap = false});
    QFont struck = m_formerPrice->font();
    struck.setStrikeOut(true);
    // The former price is struck through; showPrices decides whether it appears at all.
    m_formerPrice->setFont(struck);
    priceRow->addWidget(m_formerPrice);
    priceRow->addStretch(1);
    column->addLayout(priceRow);
    column->addStretch(1);
    // Called only after both price labels exist, because it writes into them.
    showPrices();

    // 10 px card margins on every side around the 180 px content make up the fixed 200 px width.
    auto *card = new SoftShadowContainer(content, QMargins(kCourseItemPadding, kCourseItemPadding, kCourseItemPadding, kCourseItemPadding), 12, std::nullopt, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    HoverHighlight::attach(this);
    // This runs after the card is built, so its nested children are included.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HomeCourseItem::showPrices()
{
    // The widget's language, which the app follows (a change of language
    // rebuilds the app in it).
    const QString language = QLocale::languageToCode(locale().language());
    // A new formatter on each call, so after a locale change the prices use the new language's
    // format.
    const PriceFormatter formatter(language);
    m_price->setText(coursePriceText(*m_course, formatter, AppLocalizations::of(locale())));
    const auto former = courseFormerPrice(*m_course);
    // With no former price the label gets empty text and is hidden, and formerPriceText then
    // returns an empty string.
    m_formerPrice->setText(former ? formatter.labelText(*former) : QString());
    m_formerPrice->setVisible(former.has_value());
}

void HomeCourseItem::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The base handling runs first; then the prices are formatted again for the new locale.
    if (event->type() == QEvent::LocaleChange)
        showPrices();
}

QString HomeCourseItem::ratingText() const
{
    return m_rating->text();
}

QString HomeCourseItem::enrollmentsText() const
{
    return m_enrollments->text();
}

QString HomeCourseItem::priceText() const
{
    return m_price->text();
}

QString HomeCourseItem::formerPriceText() const
{
    return m_formerPrice->text();
}

double HomeCourseItem::shownStars() const
{
    return m_stars->rating();
}

QSize HomeCourseItem::sizeHint() const
{
    // The width is always kWidth; the height comes from the content's layout.
    return QSize(kWidth, layout()->sizeHint().height());
}
