/*
 * Shows what one course teaches under "About course" and its instructor under "Mentor". An async
 * view holds the course value. While it is loading or has failed, the view shows that state, and
 * its retry invalidates the whole details notifier. With data, the view calls build() to make the
 * content. setValue passes each new course value straight to the view.
 */
#include "features/courses/presentation/details/course_details_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/face_pile.h"
#include "core/widgets/html_view.h"
#include "core/widgets/image_cache.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/translated_label.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {
// The picture's diameter; FacePile is given half of it, 28.0.
constexpr int kInstructorPictureSize = 56;
}

CourseDetailsSection::CourseDetailsSection(state::Container &container, const QString &slug, QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(slug)
{
    setObjectName(QStringLiteral("courseDetailsSection"));
    // Starts as loading until the screen's first setValue.
    m_view = new CourseView(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) { return build(course); },
        [this] { m_container.invalidate(courseDetailsNotifierProvider(m_slug)); });
    m_view->setObjectName(QStringLiteral("aboutCourseView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void CourseDetailsSection::setValue(const CourseDetailsState::CourseValue &course)
{
    m_view->setValue(course);
}

QWidget *CourseDetailsSection::build(const std::shared_ptr<const Course> &course)
{
    auto *box = new QWidget;
    // A null course gives an empty box, with no headings.
    if (!course)
        return box;
    // Read once and shared by the HTML view and the instructor's picture.
    ImageCache *cache = m_container.read(imageCacheProvider).get();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *about = new TranslatedLabel(AppTextStyle::workSans16pxSemibold(), [](const AppLocalizations &texts) {
        return texts.courseDetailsScreenAboutCourseLabel();
    });
    about->setObjectName(QStringLiteral("aboutCourseHeading"));
    column->addWidget(about);
    auto *html = new HtmlView(cache, course->whatLearn, box);
    html->setObjectName(QStringLiteral("whatLearn"));
    // Named by its heading.
    about->setBuddy(html);
    column->addWidget(html);

    auto *mentor = new TranslatedLabel(AppTextStyle::workSans16pxSemibold(), [](const AppLocalizations &texts) {
        return texts.courseDetailsScreenMentorLabel();
    });
    mentor->setObjectName(QStringLiteral("mentorHeading"));
    column->addWidget(mentor);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *picture = new FacePile(cache, {course->instructor.image}, kInstructorPictureSize / 2.0, 0,
                                 AppTheme::colors().white(), 0, box);
    picture->setObjectName(QStringLiteral("instructorPicture"));
    row->addWidget(picture, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *name = appText(AppTextStyle::workSans14pxBold(), box);
    name->setObjectName(QStringLiteral("instructorName"));
    name->setText(course->instructor.name);
    texts->addWidget(name);
    // The stars and number appear only when the instructor has a rating; for example, 4.67 shows
    // as "4.7", with one decimal.
    if (const std::optional<double> ratings = course->instructor.ratings) {
        auto *ratingRow = new QHBoxLayout;
        ratingRow->setSpacing(6);
        ratingRow->addWidget(new AppRatingBar(*ratings, true, 14));
        QLabel *value = appText(AppTextStyle::workSans12pxRegular(), box,
                                {.colour = AppTheme::colors().gray700(), .wordWrap = false});
        value->setObjectName(QStringLiteral("instructorRating"));
        value->setText(QString::number(*ratings, 'f', 1));
        ratingRow->addWidget(value);
        ratingRow->addStretch(1);
        texts->addLayout(ratingRow);
    }
    // Keeps the name and rating at the top, beside the picture.
    texts->addStretch(1);
    row->addLayout(texts, 1);
    column->addLayout(row);
    return box;
}
