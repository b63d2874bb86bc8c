/*
 * Builds a review card from a CourseReview. A free function makes the content widget (avatar,
 * name, optional text, stars) while the base is being constructed, and that widget is handed to
 * SoftShadowContainer. The avatar is the reviewer's picture through FacePile when the image
 * address is present and non-empty. Otherwise it is a drawn grey placeholder. The same test,
 * reviewHasText, fixes showsPicture, so the flag always matches the avatar shown.
 */
#include "features/courses/presentation/widgets/course_review_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/face_pile.h"
#include "features/courses/models/course_review.h"

namespace {

// The avatar's diameter. FacePile is given half of it, 18, as a radius.
constexpr int kReviewerAvatarSize = 36;

// A grey disc behind a white person.
class ReviewerPlaceholder final : public QWidget {
public:
    ReviewerPlaceholder()
    {
        setObjectName(QStringLiteral("reviewerPlaceholder"));
        setFixedSize(kReviewerAvatarSize, kReviewerAvatarSize);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(AppIcon::asset(QStringLiteral("assets/icons/profile.svg"), 20, AppTheme::colors().white()), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().gray650());
        // The ellipse fills the widget's fixed 36 by 36 square, so it is a circle.
        painter.drawEllipse(rect());
    }
};

// An absent string and an empty one both count as no text.
bool reviewHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

QWidget *courseReviewContent(ImageCache *cache, const CourseReview &review)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (reviewHasText(review.user.image)) {
        auto *picture = new FacePile(cache, {*review.user.image}, kReviewerAvatarSize / 2.0, 0, AppTheme::colors().white(), 0);
        picture->setObjectName(QStringLiteral("reviewerPicture"));
        row->addWidget(picture, 0, Qt::AlignTop);
    } else {
        row->addWidget(new ReviewerPlaceholder, 0, Qt::AlignTop);
    }

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel *name = appText(AppTextStyle::workSans14pxBold(), content);
    name->setObjectName(QStringLiteral("reviewer"));
    name->setText(review.user.name);
    column->addWidget(name);
    // The review text is added only when present and non-empty, so a rating-only review shows just
    // the name and stars.
    if (reviewHasText(review.review)) {
        QLabel *text = appText(AppTextStyle::workSans14pxRegular(), content, {.colour = AppTheme::colors().gray700()});
        text->setObjectName(QStringLiteral("reviewText"));
        text->setText(*review.review);
        column->addWidget(text);
    }
    auto *stars = new AppRatingBar(review.rating, true, 16);
    stars->setObjectName(QStringLiteral("reviewRating"));
    // Leading alignment keeps the stars at the start edge, which is the right edge in a
    // right-to-left layout.
    column->addWidget(stars, 0, Qt::AlignLeading);
    row->addLayout(column, 1);
    return content;
}

} // namespace

// The base is built before the members, so *review is read for the content before it is moved into
// m_review. m_showsPicture is declared after m_review, so it reads the moved-in pointer.
CourseReviewItem::CourseReviewItem(ImageCache *cache, std::shared_ptr<const CourseReview> review, QWidget *parent)
    : SoftShadowContainer(courseReviewContent(cache, *review), QMargins(12, 12, 12, 12), 12, std::nullopt, parent),
      m_review(std::move(review)), m_showsPicture(reviewHasText(m_review->user.image))
{
    setObjectName(QStringLiteral("courseReviewItem"));
}
