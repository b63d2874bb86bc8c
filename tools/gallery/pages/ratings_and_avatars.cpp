// Star ratings at the sizes the lists, details and reviews use, the editable
// bar of the review form, and the repliers' face pile.

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/face_pile.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"
#include "sample_images.h"

namespace {

// Makes a wrapping plain-text label in the style's font and colour, so text is shown exactly as
// given and never read as markup. The colour is set through a style sheet from the style's colour
// name.
QLabel *label(const QString &text, const TextStyle &style) {
    auto *item = new QLabel(text);
    item->setTextFormat(Qt::PlainText);
    item->setFont(style.font());
    item->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
    item->setWordWrap(true);
    return item;
}

// One row holds a rating bar at the given star size, then the value with one decimal, then a
// stretch. For example, 4 reads "4.0" and 3.5 reads "3.5".
QHBoxLayout *ratingRow(double rating, qreal size) {
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new AppRatingBar(rating, true, size, {}, QMargins(1, 0, 1, 0)));
    row->addWidget(label(QString::number(rating, 'f', 1),
                         AppTextStyle::workSans14pxMedium().withColor(AppTheme::colors().gray700())));
    row->addStretch(1);
    return row;
}

QWidget *buildRatingsAndAvatars(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    const AppColor &colors = AppTheme::colors();
    // The cache belongs to the container. The face piles below get its address, so the container
    // must outlive this page.
    ImageCache &cache = *container.read(imageCacheProvider);

    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    column->addWidget(label(l10n.courseDetailsScreenReviewsLabel(), AppTextStyle::workSans20pxSemibold()));
    // The values 3.5, 4 and 5 at sizes 12, 14 and 18 show half and full stars at each size the
    // page names.
    column->addLayout(ratingRow(3.5, 12));
    column->addLayout(ratingRow(4, 14));
    column->addLayout(ratingRow(5, 18));

    auto *review = new QWidget;
    auto *reviewColumn = new QVBoxLayout(review);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    reviewColumn->setSpacing(10);
    reviewColumn->addWidget(
        label(l10n.writeReviewScreenHowWasYourExperienceTitle(), AppTextStyle::workSans16pxSemibold()));
    reviewColumn->addWidget(label(l10n.writeReviewScreenTapToGiveRatingInstruction(),
                                  AppTextStyle::workSans14pxRegular().withColor(colors.gray700())));
    auto *stars = new QHBoxLayout;
    stars->addStretch(1);
    // A 48px bar built with false as its second argument, unlike the rows above. The stretches on
    // both sides keep it centred in the card.
    stars->addWidget(new AppRatingBar(4, false, 48, {}, QMargins(4, 0, 4, 0)));
    stars->addStretch(1);
    reviewColumn->addLayout(stars);
    // The review card is wrapped with 16px of padding on every side inside a soft shadow.
    column->addWidget(new SoftShadowContainer(review, QMargins(16, 16, 16, 16)));

    auto *discussion = new QWidget;
    auto *discussionRow = new QHBoxLayout(discussion);
    discussionRow->setContentsMargins(0, 0, 0, 0);
    discussionRow->setSpacing(10);
    // Three sample avatars feed the first pile; the second pile reuses the middle one.
    const QStringList avatars{gallery::sampleImageUrl("avatar_1.png"), gallery::sampleImageUrl("avatar_2.png"),
                              gallery::sampleImageUrl("avatar_3.png")};
    discussionRow->addWidget(new FacePile(&cache, avatars, 10, 13, colors.white(), 2));
    discussionRow->addWidget(label(l10n.courseDiscussionsScreenViewRepliesButtonLabel(),
                                   AppTextStyle::workSans14pxMedium().withColor(colors.primary())));
    discussionRow->addStretch(1);
    // One replier without a picture: the grey disc stands in.
    discussionRow->addWidget(new FacePile(&cache, {avatars.at(1), QString()}, 10, 13, colors.white(), 2));
    column->addWidget(new SoftShadowContainer(discussion, QMargins(16, 12, 16, 12)));
    column->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("ratings_and_avatars"), &buildRatingsAndAvatars}};

} // namespace
