/*
 * Builds the review-writing screen. A card shows the course, loaded from the course details
 * notifier through an async view. Below it come a star bar, a four-line text field and a submit
 * button that is also the frame's main button. The button gets a press handler only after a rating
 * above zero is chosen. Pressing it sends the slug, the text and the rating through the add-review
 * notifier. A listener on that notifier shows the server's message as a success snack bar and pops
 * the screen when a message arrives.
 */
#include "features/courses/presentation/reviews/write_review_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/reviews/course_reviews_notifiers.h"
#include "generated/intl/message_lookup.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

// Lays out the cover on the left and a column of name, instructor and rating on the right, inside
// a shadowed card.
WriteReviewCourseCard::WriteReviewCourseCard(state::Container &container, const Course &course, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("writeReviewCourseCard"));
    const AppColor &colors = AppTheme::colors();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The cover is cropped to fill 120 by 100 and is aligned to the top of the row.
    row->addWidget(AppImage::network(*container.read(imageCacheProvider), course.cover, Qt::KeepAspectRatioByExpanding,
                                     120, 100, content),
                   0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    // A long course name is cut to two lines, and the instructor name to one.
    auto *name = new ElidedText(AppTextStyle::workSans14pxBold(), 2, content);
    name->setObjectName(QStringLiteral("courseName"));
    name->setText(course.name);
    column->addWidget(name);
    auto *instructor = new ElidedText(AppTextStyle::workSans12pxRegular(), 1, content, colors.gray700());
    instructor->setText(course.instructor.name);
    column->addWidget(instructor);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(4);
    auto *stars = new AppRatingBar(course.rating, true, 14);
    ratingRow->addWidget(stars);
    m_rating = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = colors.gray700(), .wordWrap = false});
    m_rating->setObjectName(QStringLiteral("courseRating"));
    // The rating text is followed by the review count in parentheses, and a missing count shows as
    // 0.
    m_rating->setText(QStringLiteral("%1 (%2)").arg(intl::realText(course.rating)).arg(course.reviewsCount.value_or(0)));
    ratingRow->addWidget(m_rating);
    ratingRow->addStretch(1);
    column->addLayout(ratingRow);
    column->addStretch(1);
    row->addLayout(column, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SoftShadowContainer(content, QMargins(12, 12, 12, 12), 12));
}

QString WriteReviewCourseCard::ratingText() const
{
    return m_rating->text();
}

WriteReviewScreen::WriteReviewScreen(state::Container &container, const QString &slug, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(slug),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("writeReviewScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);
    column->setSpacing(16);

    m_course = new CourseView(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) -> QWidget * {
            if (!course)
                return new QWidget;
            return new WriteReviewCourseCard(m_container, *course);
        },
        [this] { m_container.invalidate(courseDetailsNotifierProvider(m_slug)); });
    m_course->setObjectName(QStringLiteral("writeReviewCourse"));
    column->addWidget(m_course);

    auto *ratingContent = new QWidget;
    QVBoxLayout *ratingColumn = columnLayout(ratingContent);
    ratingColumn->setSpacing(8);
    m_experience = appText(AppTextStyle::workSans16pxSemibold(), ratingContent, {.alignment = Qt::AlignCenter});
    ratingColumn->addWidget(m_experience);
    m_tapHint = appText(AppTextStyle::workSans14pxRegular(), ratingContent,
                        {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter});
    ratingColumn->addWidget(m_tapHint);
    // The bar starts at zero, and every tap passes its rating to setRating.
    m_stars = new AppRatingBar(0, false, 40, [this](double rating) { setRating(rating); }, QMargins(4, 0, 4, 0));
    m_stars->setObjectName(QStringLiteral("reviewRating"));
    ratingColumn->addWidget(m_stars, 0, Qt::AlignHCenter);
    column->addWidget(new SoftShadowContainer(ratingContent, QMargins(16, 16, 16, 16)));

    m_writeLabel = appText(AppTextStyle::workSans14pxBold(), body);
    column->addWidget(m_writeLabel);
    m_field = new AppTextFormField(
        AppTextFormFieldOptions{.keyboardType = KeyboardType::multiline, .maxLines = 4, .minLines = 4});
    m_field->setObjectName(QStringLiteral("reviewText"));
    column->addWidget(m_field);

    AppIcon *sendIcon = AppIcon::asset(QStringLiteral("assets/icons/send_fill.svg"), 18, AppTheme::colors().white());
    // The arrow points the way the text reads, as the discussions' does.
    sendIcon->setMirroredInRightToLeft(true);
    // The button is built with no press handler, so nothing is sent until a rating is set.
    m_submit = AppFilledButton::withIcon(QString(), sendIcon);
    m_submit->setObjectName(QStringLiteral("submitReview"));
    column->addWidget(m_submit);
    column->addStretch(1);
    setBody(body, {.top = 16});
    setMainButton(m_submit);
    retranslate();

    // Only the course part of the details state is selected, so the card follows just that value.
    m_details = container.listen(
        courseDetailsNotifierProvider(slug).select([](const CourseDetailsState &s) { return s.course; }),
        [this](const CourseDetailsState::CourseValue *, const CourseDetailsState::CourseValue &course) {
            m_course->setValue(course);
        },
        true);
    // The listener also keeps the sending state alive while the screen is.
    m_feedback = ScreenRefExtension::norvListen<std::optional<QString>>(
        this, container, addCourseReviewNotifierProvider,
        {.whenData = [this](const std::optional<QString> &message) {
             // The value before the first send has no message and is ignored.
             if (!message)
                 return;
             SnackBars::showSuccessSnackBar(this, *message);
             // On success the screen leaves after showing the message.
             m_container.read(appRouterProvider)->pop();
         }});
}

WriteReviewScreen::~WriteReviewScreen()
{
    // Drops both listeners first, so neither callback reaches the widgets during teardown.
    m_feedback.reset();
    m_details.reset();
}

void WriteReviewScreen::setRating(double rating)
{
    m_rating = rating;
    // A rating of 0 clears the handler again, so a zero rating is never sent.
    m_submit->setOnPressed(m_rating > 0 ? std::function<void()>([this] { submit(); }) : std::function<void()>());
}

void WriteReviewScreen::submit()
{
    // Sends whatever text the field holds, which may be empty.
    m_container.notifier(addCourseReviewNotifierProvider).submitReview(m_slug, m_field->text(), m_rating);
}

void WriteReviewScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.writeReviewScreenAppBarTitle());
    m_experience->setText(texts.writeReviewScreenHowWasYourExperienceTitle());
    m_tapHint->setText(texts.writeReviewScreenTapToGiveRatingInstruction());
    m_writeLabel->setText(texts.writeReviewScreenWriteYourReviewInstruction());
    m_field->setHintText(texts.writeReviewScreenWhatDidYouLove());
    // The button label and every other text follow the current locale.
    m_submit->setText(texts.writeReviewScreenSubmitReviewButtonLabel());
}

void WriteReviewScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
