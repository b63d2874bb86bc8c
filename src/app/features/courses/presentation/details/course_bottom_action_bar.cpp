/*
 * Chooses one of four next steps from a course's enrolment and payment state, and shows that step
 * as the bar under the course details. CourseBottomActionBar wraps an async view that starts out
 * loading. When data arrives, build makes one widget for the chosen variant and stores in
 * m_retranslate a closure that changeEvent calls on locale changes. Enrolling and buying both go
 * through guarded. A signed-in learner acts at once. Otherwise AuthGuard runs first, and
 * actAfterSignIn reloads the details, reads the variant again from the view's new value, acts on
 * it and emits stepTakenAfterSignIn.
 */
#include "features/courses/presentation/details/course_bottom_action_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/utils/auth_guard.h"
#include "core/utils/price_formatter.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/checkout/presentation/free_payment_notifier.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// A band in the primary colour that does nothing when tapped.
class PrimaryBand final : public QWidget {
public:
    // The layout adds the label as a child of the band, so the label lives and dies with the band.
    explicit PrimaryBand(QLabel *text)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->addWidget(text);
    }

protected:
    // With no pen, the fill is a borderless rounded rectangle of radius 10 over the whole widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().primary());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

// The checks run in priority order. A confirmed enrolment wins over everything else. A pending
// enrolment counts as under review only while the payment is also pending. For example, an
// enrolled course whose status is pending but whose payment is not pending falls through: it gives
// enrollNow if it is free and buyCourse if not.
CourseActionBarVariant courseActionBarVariant(const Course &course)
{
    if (course.isEnrolled && course.enrolledStatus == EnrollmentStatus::confirmed)
        return CourseActionBarVariant::continueLearning;
    if (course.isEnrolled && course.enrolledStatus == EnrollmentStatus::pending &&
        course.paymentStatus == PaymentStatus::pending)
        return CourseActionBarVariant::paymentUnderReview;
    if (course.isFree)
        return CourseActionBarVariant::enrollNow;
    return CourseActionBarVariant::buyCourse;
}

CourseBottomActionBar::CourseBottomActionBar(state::Container &container, const QString &slug, QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(slug)
{
    setObjectName(QStringLiteral("courseBottomActionBar"));
    // The error view's retry invalidates this slug's details notifier, which throws away all of
    // its state instead of only refetching the course.
    m_view = new CourseView(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) { return build(course); },
        [this] { m_container.invalidate(courseDetailsNotifierProvider(m_slug)); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void CourseBottomActionBar::setValue(const CourseDetailsState::CourseValue &course)
{
    m_view->setValue(course);
}

std::optional<CourseActionBarVariant> CourseBottomActionBar::variant() const
{
    // This is a pointer into the view's current value, or null when that value holds no data.
    const std::shared_ptr<const Course> *course = m_view->value().valueOrNull();
    // Three things are checked: the view shows its data page, the value holds data, and that data
    // is a non-null course.
    if (m_view->currentView() != AsyncView::Data || course == nullptr || !*course)
        return std::nullopt;
    return courseActionBarVariant(**course);
}

QWidget *CourseBottomActionBar::build(const std::shared_ptr<const Course> &course)
{
    // This returns before m_retranslate is cleared, so the closure from the previous build stays
    // in place.
    if (!course)
        return new QWidget;
    // Cleared first so that the branch taken installs only its own closure; the previous widget is
    // replaced, so only the newest text follows language changes.
    m_retranslate = nullptr;
    switch (courseActionBarVariant(*course)) {
    case CourseActionBarVariant::continueLearning:
        // The route's result is dropped; the push is only started.
        return primaryBar(&AppLocalizations::courseDetailsScreenContinueLearningButtonLabel, "continueLearning", [this] {
            (void)m_container.read(appRouterProvider)->push(QStringLiteral("/course_viewing"), m_slug);
        });
    case CourseActionBarVariant::paymentUnderReview: {
        QLabel *text = appText(AppTextStyle::workSans14pxMedium(), nullptr,
                               {.colour = AppTheme::colors().white(), .alignment = Qt::AlignCenter});
        text->setText(AppLocalizations::of(locale()).courseDetailsScreenPaymentUnderReviewBannerLabel());
        // The QPointer lets the closure skip the label once the view has deleted it on the next
        // build.
        QPointer<QLabel> shown(text);
        m_retranslate = [shown](const AppLocalizations &texts) {
            if (shown)
                shown->setText(texts.courseDetailsScreenPaymentUnderReviewBannerLabel());
        };
        auto *band = new PrimaryBand(text);
        band->setObjectName(QStringLiteral("paymentUnderReview"));
        return band;
    }
    case CourseActionBarVariant::enrollNow:
        return primaryBar(&AppLocalizations::courseDetailsScreenEnrollNowButtonLabel, "enrollNow", [this] { enrol(); });
    case CourseActionBarVariant::buyCourse:
        return buySection(course);
    }
    // Only reached for a value outside the four listed variants.
    return new QWidget;
}

QWidget *CourseBottomActionBar::primaryBar(TextOf text, const char *name, std::function<void()> onPressed)
{
    // The pointer-to-member getter is called on the current locale's texts and is also captured,
    // so retranslation calls the same getter.
    auto *button = new AppFilledButton((AppLocalizations::of(locale()).*text)(), std::move(onPressed));
    QPointer<AppFilledButton> shown(button);
    m_retranslate = [shown, text](const AppLocalizations &texts) {
        if (shown) {
            shown->setText((texts.*text)());
            // The new text may change the button's size hint, so the layout is asked to recompute
            // it.
            shown->updateGeometry();
        }
    };
    button->setObjectName(QString::fromLatin1(name));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QWidget *CourseBottomActionBar::buySection(const std::shared_ptr<const Course> &course)
{
    const PriceFormatter prices = m_container.read(priceFormatterProvider);
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("buyCourse"));
    auto *row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto *priceColumn = new QWidget(section);
    auto *column = new QVBoxLayout(priceColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *price = appText(AppTextStyle::workSans16pxSemibold(), priceColumn, {.wordWrap = false});
    price->setObjectName(QStringLiteral("price"));
    price->setText(prices.labelText(course->price));
    column->addWidget(price);
    // The former price appears only when it exists and is strictly higher. For example, a price of
    // 50 with 80 instead shows 80 struck through, while 50 or 40 instead shows nothing.
    if (course->insteadOfPrice && *course->insteadOfPrice > course->price) {
        QLabel *former = appText(AppTextStyle::workSans14pxRegular(), priceColumn,
                                 {.colour = AppTheme::colors().gray600(), .wordWrap = false});
        former->setObjectName(QStringLiteral("formerPrice"));
        QFont struck = former->font();
        struck.setStrikeOut(true);
        former->setFont(struck);
        former->setText(prices.labelText(*course->insteadOfPrice));
        column->addWidget(former);
    }
    // The stretch keeps the labels together at the top of the column.
    column->addStretch(1);
    // The price column and the buy button each get stretch 1, so they share the row's width
    // equally.
    row->addWidget(priceColumn, 1);

    QWidget *buyNow = primaryBar(&AppLocalizations::courseDetailsScreenBuyNowButtonLabel, "buyNow",
                                 [this, course] { buy(course); });
    row->addWidget(buyNow, 1, Qt::AlignVCenter);
    return section;
}

void CourseBottomActionBar::changeEvent(QEvent *event)
{
    // The base handler runs first, and only a locale change triggers retranslation.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange && m_retranslate)
        m_retranslate(AppLocalizations::of(locale()));
}

void CourseBottomActionBar::enrol()
{
    guarded([this] { submitEnrolment(); });
}

void CourseBottomActionBar::buy(const std::shared_ptr<const Course> &course)
{
    // When already signed in, checkout gets the course captured at build time.
    guarded([this, course] { (void)m_container.read(appRouterProvider)->push(QStringLiteral("/checkout"), course); });
}

void CourseBottomActionBar::guarded(std::function<void()> signedIn)
{
    // The session counts as signed in exactly when it holds auth data.
    if (m_container.read(sessionNotifierProvider).authData.has_value()) {
        signedIn();
        return;
    }
    (void)AuthGuard::guard(this, m_container, [this] { (void)actAfterSignIn(); });
}

QCoro::Task<> CourseBottomActionBar::actAfterSignIn()
{
    // The bar may be deleted while the reload is awaited; the guard lets the coroutine stop
    // without touching it.
    QPointer<CourseBottomActionBar> alive(this);
    co_await m_container.notifier(courseDetailsNotifierProvider(m_slug)).getCourseDetails();
    if (!alive)
        co_return;
    // The screen has handed the reloaded course to this bar by now.
    const std::optional<CourseActionBarVariant> step = variant();
    const std::shared_ptr<const Course> *course = m_view->value().valueOrNull();
    if (step == CourseActionBarVariant::enrollNow)
        submitEnrolment();
    else if (step == CourseActionBarVariant::buyCourse && course != nullptr)
        (void)m_container.read(appRouterProvider)->push(QStringLiteral("/checkout"), *course);
    // Owned or under review: the bar now offers that, and nothing is ordered.
    emit stepTakenAfterSignIn();
}

void CourseBottomActionBar::submitEnrolment()
{
    (void)m_container.notifier(freePaymentNotifierProvider).submitPayment(m_slug);
}
