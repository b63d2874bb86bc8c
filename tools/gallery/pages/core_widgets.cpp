// The widgets of core/widgets: the app bar, buttons, icons and cards, the form
// fields in their states, the watermark, server HTML, the star ratings and
// the arrows of a sideways row under the pointer.

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/components/favorite_button_component.h"
#include "core/design_system/app_theme.h"
#include "core/utils/form_validator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/countdown_timer.h"
#include "core/widgets/dashed_divider.h"
#include "core/widgets/face_pile.h"
#include "core/widgets/floating_watermark.h"
#include "core/widgets/horizontal_drag_scroll_area.h"
#include "core/widgets/html_view.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/pin_form_field.h"
#include "core/widgets/soft_shadow_container.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"
#include "sample_images.h"

namespace {

// Builds a word-wrapped label in the style's font. Because the format is PlainText, markup in a
// translated string is shown as written. The colour is applied through a style sheet that uses the
// colour's name.
QLabel *label(const QString &text, const TextStyle &style) {
    auto *item = new QLabel(text);
    item->setTextFormat(Qt::PlainText);
    item->setFont(style.font());
    item->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
    item->setWordWrap(true);
    return item;
}

// The basic common widgets: the app bar, the buttons in their states, the
// icons, the soft card and the dashed divider.
namespace common_widgets {

// Builds an app bar with a favourite heart as its only action, then a padded body. Each kind of
// button appears both with a callback and, for most kinds, with none, so the two states can be
// compared.
QWidget *buildCommonWidgets(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    const AppColor &colors = AppTheme::colors();
    auto *page = new QWidget;
    // Every page builder in this file names its page scaffold and turns on background filling in
    // this same way.
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    // The column has no side margins, so the app bar runs edge to edge. The 24 px side padding
    // belongs only to the body layout below.
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(16);
    auto *heart = new FavoriteButtonComponent(true, [] {});
    column->addWidget(
        new AppAppBar(container, new QLabel(l10n.changePasswordScreenSaveChangesButtonLabel()), true, {heart}));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(16);
    column->addLayout(body);
    body->addWidget(new AppFilledButton(l10n.checkoutScreenProceedToPaymentButtonLabel(), [] {}));
    // The same label as the button above, but with no callback given.
    body->addWidget(new AppFilledButton(l10n.checkoutScreenProceedToPaymentButtonLabel()));
    body->addWidget(AppFilledButton::withIcon(l10n.noInternetConnectionScreenRetryButtonLabel(),
                                              AppIcon::asset("assets/icons/refresh.svg", 24, colors.white()), [] {}));
    body->addWidget(new AppOutlinedButton(l10n.checkoutScreenApplyCouponButtonLabel(), [] {}));
    body->addWidget(new AppOutlinedButton(
        l10n.noInternetConnectionScreenBrowseOfflineCoursesButtonLabel(), [] {},
        AppIcon::asset("assets/icons/streamline.svg", 24, colors.primary())));
    body->addWidget(new AppOutlinedButton(l10n.checkoutScreenApplyCouponButtonLabel()));
    // The two text buttons sit at opposite ends of a row, pushed apart by the stretch between
    // them.
    auto *row = new QHBoxLayout;
    row->addWidget(new AppTextButton(l10n.appUpdateScreenRemindMeLaterButtonLabel(), [] {}));
    row->addStretch(1);
    row->addWidget(new AppTextButton(l10n.appUpdateScreenRemindMeLaterButtonLabel()));
    body->addLayout(row);

    // A row of 24 px icons, each tinted with a theme colour. The two favourite buttons are built
    // with false and with true, showing both heart states side by side.
    auto *icons = new QHBoxLayout;
    icons->setSpacing(12);
    icons->addWidget(new FavoriteButtonComponent(false, [] {}));
    icons->addWidget(new FavoriteButtonComponent(true, [] {}));
    icons->addWidget(AppIcon::asset("assets/icons/star_filled.svg", 24, colors.warning()));
    icons->addWidget(AppIcon::asset("assets/icons/search.svg", 24, colors.black()));
    icons->addWidget(AppIcon::asset("assets/icons/lock.svg", 24, colors.black()));
    icons->addWidget(AppIcon::asset("assets/icons/whatsapp.svg", 24, colors.green()));
    icons->addWidget(AppIcon::asset("assets/icons/delete_forever.svg", 24, colors.error()));
    icons->addStretch(1);
    body->addLayout(icons);

    auto *card = new QWidget;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(12);
    // The card holds a heading, a dashed divider in gray600 and a grey line of text. It is wrapped
    // below in a soft-shadow container with 16 px padding on every side.
    cardColumn->addWidget(label(l10n.courseDetailsScreenAboutCourseLabel(), AppTextStyle::workSans16pxSemibold()));
    cardColumn->addWidget(new DashedDivider(1, colors.gray600(), 6, 4));
    cardColumn->addWidget(label(l10n.mainScreenBottomNavBarExploreLabel(),
                                AppTextStyle::workSans14pxRegular().withColor(colors.gray700())));
    body->addWidget(new SoftShadowContainer(card, QMargins(16, 16, 16, 16)));
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("common_widgets"), &buildCommonWidgets, gallery::Shape::widgets}};

} // namespace common_widgets

// The form fields in their states: empty, filled, with an error, disabled;
// the code boxes, the resend countdown and the checkbox.
namespace form_fields {

// Each field is built in one fixed state: filled, empty, failing its rule, disabled, or
// multi-line. The fields that must show a message call validate() right after their text is set,
// so the page opens with that message already visible.
QWidget *buildFormFields(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    const AppColor &colors = AppTheme::colors();
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *body = new QVBoxLayout(page);
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);

    // l10n refers to the object that AppLocalizations::of returned, so the two messages are read
    // each time the rule runs, not when the lambda is made.
    auto emailRule = [&l10n](const QString &value) {
        return FormValidator::email(value, l10n.inputValidatorsEmailEmptyErrorMessage(),
                                    l10n.inputValidatorsEmailInvalidErrorMessage());
    };
    body->addWidget(new AppTextFormField({.labelText = l10n.SignInScreenEmailTextFieldLabel(),
                                          .keyboardType = KeyboardType::emailAddress,
                                          .initialValue = QStringLiteral("sara@example.com")}));
    body->addWidget(new AppTextFormField({.labelText = l10n.createAccountScreenFullNameTextFieldLabel()}));
    auto *invalidEmail = new AppTextFormField({.labelText = l10n.createAccountScreenEmailTextFieldLabel(),
                                               .validator = emailRule,
                                               .initialValue = QStringLiteral("sara@")});
    // Validating at build time makes the page open with the rule's verdict on "sara@" already
    // shown under the field.
    invalidEmail->validate();
    body->addWidget(invalidEmail);

    // The password field with text set. Its second argument is empty, here and in the field below.
    auto *password = new AppPasswordFormField(l10n.SignInScreenPasswordTextFieldLabel(), {});
    password->setText(QStringLiteral("secret-words"));
    body->addWidget(password);
    auto *emptyPassword = new AppPasswordFormField(l10n.changePasswordScreenNewPasswordTextFieldLabel(), {},
                                                   l10n.changePasswordScreenNewPasswordTextFieldHint());
    // Validated while still empty, so the field shows whatever its rule says about missing input.
    emptyPassword->validate();
    body->addWidget(emptyPassword);

    // A disabled field that has a value but no label.
    body->addWidget(new AppTextFormField({.initialValue = QStringLiteral("sara@example.com"), .enabled = false}));
    // A multi-line field with a hint instead of a label, between 3 and 4 lines tall.
    body->addWidget(new AppTextFormField(
        {.hintText = l10n.writeReviewScreenWriteYourReviewInstruction(), .maxLines = 4, .minLines = 3}));

    // Partly filled with "48" and given no validator, so no message can appear under it.
    auto *pin = new PinFormField({.textStyle = AppTextStyle::workSans20pxSemibold()});
    pin->setText(QStringLiteral("48"));
    body->addWidget(pin);
    auto *wrongPin = new PinFormField({.validator = [&l10n](const QString &value) {
        return FormValidator::otp(value, l10n.inputValidatorsEmptyOTPErrorMessage(),
                                  l10n.inputValidatorsInvalidOTPErrorMessage());
    }});
    // "482" is checked against the OTP rule at build time, so the page opens with the rule's
    // message for that entry.
    wrongPin->setText(QStringLiteral("482"));
    wrongPin->validate();
    body->addWidget(wrongPin);

    const TextStyle countdownStyle = AppTextStyle::workSans14pxRegular().withColor(colors.gray700());
    // Two countdowns are built, one from 30 and one from 0, so the page shows both a running
    // countdown and a finished one in the same style.
    body->addWidget(new CountdownTimer(
        container, 30, [] {}, countdownStyle));
    body->addWidget(new CountdownTimer(
        container, 0, [] {}, countdownStyle));

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    // The four checkboxes cover every mix of checked and unchecked with enabled and disabled.
    boxes->addWidget(new AppCheckboxButton(true));
    boxes->addWidget(new AppCheckboxButton(false));
    auto *disabledChecked = new AppCheckboxButton(true);
    disabledChecked->setEnabled(false);
    boxes->addWidget(disabledChecked);
    auto *disabled = new AppCheckboxButton(false);
    disabled->setEnabled(false);
    boxes->addWidget(disabled);
    boxes->addStretch(1);
    body->addLayout(boxes);
    body->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("form_fields"), &buildFormFields, gallery::Shape::widgets}};

} // namespace form_fields

// The watermark over a video frame, as the course players show it.
namespace floating_watermark {

// A still of a lecture with the player's progress bar, under the watermark.
class VideoStill final : public QWidget {
public:
    // The size hint is 342 x 192. The watermark below is fixed to the same height of 192.
    QSize sizeHint() const override { return {342, 192}; }

protected:
    // Draws a rounded frame, a soft disc, a play button and a progress bar. The disc is centred at
    // (0.8w, 0.2h) with a radius of 110, so at 342 x 192 it runs past the top and right edges. The
    // clip path keeps it inside the rounded corners.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient background(0, 0, width(), height());
        background.setColorAt(0, QColor(0x2B, 0x1F, 0x5C));
        background.setColorAt(1, QColor(0x12, 0x10, 0x24));
        QPainterPath frame;
        frame.addRoundedRect(rect(), 12, 12);
        painter.fillPath(frame, background);
        painter.setClipPath(frame);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x75, 0x4F, 0xFE, 70));
        painter.drawEllipse(QPointF(width() * 0.8, height() * 0.2), 110, 110);
        painter.setBrush(QColor(255, 255, 255, 230));
        // The play disc sits 8 px above the centre, which leaves room for the progress bar along
        // the bottom.
        const QPointF centre(width() / 2.0, height() / 2.0 - 8);
        painter.drawEllipse(centre, 26, 26);
        QPainterPath play;
        // The triangle's points are at (-7,-11), (-7,11) and (12,0) from the centre, so it points
        // to the right.
        play.moveTo(centre + QPointF(-7, -11));
        play.lineTo(centre + QPointF(-7, 11));
        play.lineTo(centre + QPointF(12, 0));
        play.closeSubpath();
        painter.setBrush(AppTheme::primary());
        painter.drawPath(play);
        // The track starts 16 px in from each side and 22 px up from the bottom, and is 4 px tall.
        // At a width of 342 it is 310 px long, so the 38% played part is 117.8 px.
        const QRectF track(16, height() - 22, width() - 32, 4);
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawRoundedRect(track, 2, 2);
        QRectF done = track;
        done.setWidth(track.width() * 0.38);
        // In right-to-left layouts the played part is moved so it ends at the track's right end,
        // and the knob is drawn at its left edge instead of its right.
        if (layoutDirection() == Qt::RightToLeft) done.moveRight(track.right());
        painter.setBrush(AppTheme::primary());
        painter.drawRoundedRect(done, 2, 2);
        painter.setBrush(Qt::white);
        painter.drawEllipse(
            QPointF(layoutDirection() == Qt::RightToLeft ? done.left() : done.right(), track.center().y()), 6, 6);
    }
};

// Wraps the still in a FloatingWatermark with a sample address and a duration of 10 seconds. The
// height is fixed at the still's 192 px.
QWidget *buildFloatingWatermark(state::Container &container, const QString &) {
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *watermark = new FloatingWatermark(container, QStringLiteral("learner@example.com"), new VideoStill,
                                            std::chrono::seconds(10));
    watermark->setFixedHeight(192);
    column->addWidget(watermark);
    column->addStretch(1);
    return page;
}

const gallery::Registrar registrar{
    {QStringLiteral("floating_watermark"), &buildFloatingWatermark, gallery::Shape::widgets}};

} // namespace floating_watermark

// Server HTML as the course description and the about page show it.
namespace html_view {

// Sample server HTML: headings, a picture over https, a list and links.
QString sampleHtml(const QString &code) {
    // The Arabic text is used only when the code is exactly "ar"; every other code gets the
    // English text. Both versions put the same banner URL into %1 and end with the same script
    // element.
    const QString banner = gallery::sampleImageUrl("banner.png");
    if (code == QLatin1String("ar"))
        return QStringLiteral("<h3>ماذا ستتعلم</h3>"
                              "<p><img src=\"%1\" width=\"342\"></p>"
                              "<p>دورة عملية تبدأ من الأساسيات وتنتهي بمشروع كامل تبنيه بنفسك خطوة بخطوة.</p>"
                              "<ul><li>تصميم الواجهات وتنظيم الشيفرة</li><li>العمل مع البيانات والشبكة</li>"
                              "<li>الاختبار والنشر</li></ul>"
                              "<p>للمزيد زر <a href=\"https://example.com/course\">صفحة الدورة</a>.</p>"
                              "<script>document.body.innerHTML = 'x';</script>")
            .arg(banner);
    return QStringLiteral("<h3>What you will learn</h3>"
                          "<p><img src=\"%1\" width=\"342\"></p>"
                          "<p>A hands-on course that starts from the basics and ends with a complete project you build "
                          "<b>step by step</b>.</p>"
                          "<ul><li>Designing screens and organising code</li><li>Working with data and the network</li>"
                          "<li>Testing and publishing</li></ul>"
                          "<p>See the <a href=\"https://example.com/course\">course page</a> for more.</p>"
                          "<script>document.body.innerHTML = 'x';</script>")
        .arg(banner);
}

// HtmlView is given a raw pointer to the container's image cache along with the sample HTML for
// the page's language. The title above it reuses the about-course label.
QWidget *buildHtmlView(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(l10n.courseDetailsScreenAboutCourseLabel());
    title->setFont(AppTextStyle::workSans20pxSemibold().font());
    column->addWidget(title);
    column->addWidget(new HtmlView(container.read(imageCacheProvider).get(), sampleHtml(code)));
    column->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("html_view"), &buildHtmlView, gallery::Shape::widgets}};

} // namespace html_view

// Star ratings at the sizes the lists, details and reviews use, the editable
// bar of the review form, and the repliers' face pile.
namespace ratings_and_avatars {

// Builds a rating bar at the given star size with its value beside it as text with one decimal, so
// 3.5 shows "3.5" and 4 shows "4.0". The stretch keeps both items at the row's start.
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
    ImageCache &cache = *container.read(imageCacheProvider);

    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    column->addWidget(label(l10n.courseDetailsScreenReviewsLabel(), AppTextStyle::workSans20pxSemibold()));
    // Three rows with star sizes of 12, 14 and 18.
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
    // This bar is built with false where ratingRow passes true. It is set to 4 at a star size of
    // 48 with 4 px side margins, and centred by the stretches on both sides.
    stars->addWidget(new AppRatingBar(4, false, 48, {}, QMargins(4, 0, 4, 0)));
    stars->addStretch(1);
    reviewColumn->addLayout(stars);
    column->addWidget(new SoftShadowContainer(review, QMargins(16, 16, 16, 16)));

    auto *discussion = new QWidget;
    auto *discussionRow = new QHBoxLayout(discussion);
    discussionRow->setContentsMargins(0, 0, 0, 0);
    discussionRow->setSpacing(10);
    const QStringList avatars{gallery::sampleImageUrl("avatar_1.png"), gallery::sampleImageUrl("avatar_2.png"),
                              gallery::sampleImageUrl("avatar_3.png")};
    // A face pile of the three sample avatars, next to the view-replies label.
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

const gallery::Registrar registrar{
    {QStringLiteral("ratings_and_avatars"), &buildRatingsAndAvatars, gallery::Shape::widgets}};

} // namespace ratings_and_avatars

// Two sideways rows of cards under the pointer: one at its start (the arrow
// to its end only), one scrolled half way (both arrows).
namespace strip_arrows {

// Builds a row of eight fixed 120 x 96 cards and wraps it in the drag-scroll area. An enter event
// is then sent to the area so it behaves as if the pointer were over it, with no real mouse
// needed.
HorizontalDragScrollArea *stripOfCards(int scrolledTo) {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    for (int i = 1; i <= 8; ++i) {
        auto *card = new SoftShadowContainer(label(QString::number(i), AppTextStyle::workSans16pxSemibold()),
                                             QMargins(16, 16, 16, 16));
        card->setFixedSize(120, 96);
        row->addWidget(card);
    }
    auto *strip = new HorizontalDragScrollArea(content);
    const QPointF at(10, 10);
    // sendEvent delivers the event synchronously, before the strip is shown. The local, window and
    // screen positions are all (10, 10).
    QEnterEvent enter(at, at, at);
    QCoreApplication::sendEvent(strip, &enter);
    // Once laid out, when the row knows how far it goes.
    QTimer::singleShot(0, strip, [strip, scrolledTo] {
        QScrollBar *bar = strip->horizontalScrollBar();
        // scrolledTo is a percentage of the scroll range, using integer arithmetic. If the maximum
        // is 600, then 50 gives 300, and 0 leaves the strip at its start.
        bar->setValue(bar->maximum() * scrolledTo / 100);
    });
    return strip;
}

QWidget *buildStripArrows(state::Container &, const QString &) {
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(16);
    // One strip at its start and one half way along, so both arrow states appear on the same page.
    column->addWidget(stripOfCards(0));
    column->addWidget(stripOfCards(50));
    column->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("strip_arrows"), &buildStripArrows, gallery::Shape::widgets}};

} // namespace strip_arrows

} // namespace
