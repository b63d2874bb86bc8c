/*
 * Builds the head of the course page. It shows the name and summary beside a favourite heart, the
 * rating with its review count, the last update and the language, the price with any former price
 * struck through, and the members, lessons and duration. Like the details section, it shows the
 * course through an async view whose retry invalidates the details notifier and whose data goes to
 * build(). A tap on the heart goes through AuthGuard. Whether the user was signed in at the tap
 * decides between a plain toggle and makeFavoriteAfterSignIn, and the latter ends with the header
 * emitting favouriteSettledAfterSignIn.
 */
#include "features/courses/presentation/details/course_header.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/components/favorite_button_component.h"
#include "core/design_system/app_theme.h"
#include "core/utils/auth_guard.h"
#include "core/utils/date_formatter.h"
#include "core/utils/price_formatter.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/translated_label.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "generated/intl/message_lookup.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// An icon before a text, both grey.
QWidget *headerIconText(const QString &icon, QLabel *text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The icon is centred vertically, and the text takes the rest of the row.
    layout->addWidget(AppIcon::asset(icon, 18, AppTheme::colors().gray800()), 0, Qt::AlignVCenter);
    layout->addWidget(text, 1);
    return row;
}

QLabel *headerPlainText(const QString &text, const char *name)
{
    // Made without a parent; the layout it is added to gives it one.
    QLabel *label = appText(AppTextStyle::workSans14pxRegular(), nullptr, {.colour = AppTheme::colors().gray800()});
    label->setObjectName(QString::fromLatin1(name));
    label->setText(text);
    return label;
}

TranslatedLabel *headerTranslated(TranslatedLabel::Text text, const char *name)
{
    auto *label = new TranslatedLabel(AppTextStyle::workSans14pxRegular(), std::move(text),
                                      {.colour = AppTheme::colors().gray800()});
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Holds the header weakly. If the header is destroyed during the wait, data() is null and no
// signal is sent; a context that is not a CourseHeader sends none either.
QCoro::Task<> favouriteAfterSignIn(CourseDetailsNotifier &details, QPointer<QObject> guardContext)
{
    co_await details.makeFavoriteAfterSignIn();
    if (auto *header = qobject_cast<CourseHeader *>(guardContext.data()))
        emit header->favouriteSettledAfterSignIn();
}

} // namespace

CourseFavoriteButton::CourseFavoriteButton(state::Container &container, const QString &slug,
                                           const std::shared_ptr<const Course> &course, QObject *guardContext,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("courseFavoriteButton"));
    // The heart starts with the course's own mark; a null course starts unmarked.
    m_heart = new FavoriteButtonComponent(course && course->isFavorite, [guardContext, &container, slug] {
        // Read at the tap, before AuthGuard runs. A tap made while signed out therefore takes the
        // after-sign-in path, even when the action runs only once the user is signed in.
        const bool signedIn = container.read(sessionNotifierProvider).authData.has_value();
        (void)AuthGuard::guard(guardContext, container, [&container, slug, signedIn, guardContext] {
            // The notifier for this slug is looked up only when the guarded action runs. Its tasks
            // are not awaited and run on their own.
            CourseDetailsNotifier &details = container.notifier(courseDetailsNotifierProvider(slug));
            if (signedIn)
                (void)details.toggleFavorite();
            else
                (void)favouriteAfterSignIn(details, QPointer<QObject>(guardContext));
        });
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heart);
}

CourseHeader::CourseHeader(state::Container &container, const QString &slug, QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(slug)
{
    setObjectName(QStringLiteral("courseHeader"));
    m_view = new CourseView(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) { return build(course); },
        [this] { m_container.invalidate(courseDetailsNotifierProvider(m_slug)); });
    m_view->setObjectName(QStringLiteral("headerCourseView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void CourseHeader::setValue(const CourseDetailsState::CourseValue &course)
{
    m_view->setValue(course);
}

QWidget *CourseHeader::build(const std::shared_ptr<const Course> &course)
{
    auto *box = new QWidget;
    // A null course gives an empty box.
    if (!course)
        return box;
    const AppColor &colors = AppTheme::colors();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel *name = appText(AppTextStyle::workSans20pxSemibold(), box);
    name->setObjectName(QStringLiteral("courseName"));
    name->setText(course->name);
    titles->addWidget(name);
    QLabel *summary = appText(AppTextStyle::workSans14pxRegular(), box, {.colour = colors.gray700()});
    summary->setObjectName(QStringLiteral("courseSummary"));
    summary->setText(course->shortDescription);
    titles->addWidget(summary);
    titleRow->addLayout(titles, 1);
    // The header itself is the guard context, which favouriteAfterSignIn casts back to emit
    // favouriteSettledAfterSignIn.
    titleRow->addWidget(new CourseFavoriteButton(m_container, m_slug, course, this), 0, Qt::AlignTop);
    column->addLayout(titleRow);

    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(6);
    auto *stars = new AppRatingBar(course->rating, true, 16);
    stars->setObjectName(QStringLiteral("courseRatingBar"));
    ratingRow->addWidget(stars);
    QLabel *rating = appText(AppTextStyle::workSans14pxBold(), box, {.wordWrap = false});
    rating->setObjectName(QStringLiteral("courseRating"));
    rating->setText(intl::realText(course->rating));
    ratingRow->addWidget(rating);
    QLabel *count = appText(AppTextStyle::workSans14pxRegular(), box, {.colour = colors.gray700(), .wordWrap = false});
    count->setObjectName(QStringLiteral("courseReviewsCount"));
    // A missing review count shows as "(0)".
    count->setText(QStringLiteral("(") + QString::number(course->reviewsCount.value_or(0)) + QStringLiteral(")"));
    ratingRow->addWidget(count);
    ratingRow->addStretch(1);
    column->addLayout(ratingRow);

    const QDateTime updatedAt = course->updatedAt;
    // The label's text function captures the container by reference and the date by value, so the
    // date is formatted again each time the text is rebuilt.
    state::Container &container = m_container;
    column->addWidget(headerIconText(QStringLiteral("assets/icons/update-rounded.svg"),
                               headerTranslated(
                                   [&container, updatedAt](const AppLocalizations &texts) {
                                       return texts.courseDetailsScreenLastUpdatedLabel(
                                           container.read(dateFormatterProvider).formatMonthYear(updatedAt));
                                   },
                                   "courseLastUpdated")));
    column->addWidget(headerIconText(QStringLiteral("assets/icons/language.svg"), headerPlainText(course->language, "courseLanguage")));

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(8);
    // What the course's cards say: "Free" for a free course, else its price.
    auto *priceText = new TranslatedLabel(
        AppTextStyle::workSans16pxSemibold(),
        [&container, course](const AppLocalizations &texts) {
            // The lambda holds a share of the course, so the record stays alive as long as the
            // label.
            return coursePriceText(*course, container.read(priceFormatterProvider), texts);
        },
        {.colour = colors.gray900(), .wordWrap = false});
    priceText->setObjectName(QStringLiteral("coursePrice"));
    priceRow->addWidget(priceText);
    // The former price appears only when courseFormerPrice gives one; it is shown in gray650 and
    // struck through.
    if (const std::optional<double> formerPrice = courseFormerPrice(*course)) {
        const double former = *formerPrice;
        auto *formerText = new TranslatedLabel(
            AppTextStyle::workSans14pxRegular(),
            [&container, former](const AppLocalizations &) {
                // Formatted by the price formatter alone; the localisations are not used.
                return container.read(priceFormatterProvider).labelText(former);
            },
            {.colour = colors.gray650(), .wordWrap = false});
        formerText->setObjectName(QStringLiteral("courseFormerPrice"));
        QFont struck = formerText->font();
        struck.setStrikeOut(true);
        formerText->setFont(struck);
        priceRow->addWidget(formerText);
    }
    priceRow->addStretch(1);
    column->addLayout(priceRow);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(8);
    const qint64 members = course->enrollmentsCount;
    // A missing lecture count shows as 0, and a missing duration as empty text.
    const qint64 lessons = course->lecturesCount.value_or(0);
    figures->addWidget(headerIconText(QStringLiteral("assets/icons/member.svg"),
                                headerTranslated(
                                    [members](const AppLocalizations &texts) {
                                        return texts.courseDetailsScreenStatItemMembersLabelCount(members);
                                    },
                                    "courseMembers")),
                       1);
    figures->addWidget(headerIconText(QStringLiteral("assets/icons/video_light.svg"),
                                headerTranslated(
                                    [lessons](const AppLocalizations &texts) {
                                        return texts.courseDetailsScreenStatItemLessonsLabelCount(lessons);
                                    },
                                    "courseLessons")),
                       1);
    figures->addWidget(headerIconText(QStringLiteral("assets/icons/clock_hour.svg"),
                                headerPlainText(course->duration.value_or(QString()), "courseDuration")),
                       1);
    column->addLayout(figures);

    // A 1 px rule in gray300, drawn through its palette's window colour with autofill.
    auto *divider = new QFrame(box);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, colors.gray300());
    divider->setPalette(line);
    column->addWidget(divider);
    return box;
}
