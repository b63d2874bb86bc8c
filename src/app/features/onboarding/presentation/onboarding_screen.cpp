/*
 * Builds the first-start screen from top to bottom: a Skip button, a page view with one page per
 * entry of items(), a dot indicator and a Next button. The page view feeds the indicator through
 * offsetChanged and sets the window title through currentPageChanged. A tapped dot asks the page
 * view to animate to that page. Next on the last page and Skip both end in finish(), which marks
 * the onboarding as seen and routes to "/main". retranslate() sets the button texts at
 * construction and on each locale change, while the page titles stay as they were when the screen
 * was made.
 */
#include "features/onboarding/presentation/onboarding_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/services/preferences_service.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "features/onboarding/presentation/onboarding_page_view.h"
#include "features/onboarding/presentation/page_indicator.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr int kIllustrationSize = 300;

// Stretches above and below keep the 300-pixel illustration and the title centred vertically. The
// returned page has no parent until addPage takes it over.
QWidget *makePage(const OnBoardingItem &item) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addStretch();
    layout->addWidget(AppIcon::asset(item.image, kIllustrationSize), 0, Qt::AlignHCenter);
    auto *title = new QLabel(item.title);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    const TextStyle &style = AppTextStyle::workSans20pxSemibold();
    title->setFont(style.font());
    // The text colour is set only when the style carries a valid colour; otherwise the label keeps
    // the colour it inherits.
    if (style.color.isValid()) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, style.color);
        title->setPalette(palette);
    }
    layout->addWidget(title);
    layout->addStretch();
    return page;
}

} // namespace

QList<OnBoardingItem> OnboardingScreen::items() {
    const AppLocalizations *loaded = nullptr;
    try {
        loaded = &AppLocalizations::current();
    } catch (const LocalizationsNotLoadedError &) {
        // Before any language is loaded (a screen made on its own).
        loaded = &AppLocalizations::of(QStringLiteral("en"));
    }
    const AppLocalizations &texts = *loaded;
    return {
        {QStringLiteral("assets/icons/onboarding_1.svg"), texts.onBoardingScreenFirstViewLabel()},
        {QStringLiteral("assets/icons/onboarding_2.svg"), texts.onBoardingScreenSecondViewLabel()},
        {QStringLiteral("assets/icons/onboarding_3.svg"), texts.onBoardingScreenThirdViewLabel()},
    };
}

OnboardingScreen::OnboardingScreen(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_items(items()) {
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(16);

    // The button starts without text because retranslate() fills it in at the end of the
    // constructor.
    m_skip = new AppTextButton(
        QString(), [this] { finish(); }, std::nullopt, this);
    m_skip->setObjectName(QStringLiteral("skip"));
    m_skip->setPadding(QMargins(8, 8, 8, 8));
    // Absolute: the right end also when the layout runs right to left.
    layout->addWidget(m_skip, 0, Qt::AlignRight | Qt::AlignAbsolute);

    m_pages = new OnboardingPageView(this);
    for (const OnBoardingItem &item : m_items)
        m_pages->addPage(makePage(item));
    layout->addWidget(m_pages, 1);

    m_indicator = new PageIndicator(int(m_items.size()), AppTheme::primary(), AppTheme::colors().black(), this);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    connect(m_pages, &OnboardingPageView::offsetChanged, m_indicator, &PageIndicator::setOffset);
    connect(m_indicator, &PageIndicator::dotTapped, m_pages, &OnboardingPageView::animateToPage);
    // The window is named by the page shown.
    connect(m_pages, &OnboardingPageView::currentPageChanged, this, [this](int index) {
        // An index outside m_items leaves the window title as it was.
        if (index >= 0 && index < m_items.size()) setWindowTitle(m_items.at(index).title);
    });
    // constFirst() needs a non-empty list, and items() always returns three entries.
    setWindowTitle(m_items.constFirst().title);

    m_next = new AppFilledButton(
        QString(), [this] { nextPage(); }, this);
    m_next->setObjectName(QStringLiteral("next"));
    m_next->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_next);

    // This runs last because it writes to both m_skip and m_next, which must exist by then.
    retranslate();
}

void OnboardingScreen::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void OnboardingScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_skip->setText(texts.onBoardingScreenSkipButtonLabel());
    m_next->setText(texts.onBoardingScreenNextButtonLabel());
    // updateGeometry lets the layout resize the buttons when a new language gives texts of another
    // length.
    m_skip->updateGeometry();
    m_next->updateGeometry();
}

void OnboardingScreen::nextPage() {
    // currentPage() is the target page, so a press during an animation already counts from where
    // the view is heading. For example, Next on page 1 animates to page 2, and Next on page 2
    // (kLastPage) calls finish().
    if (m_pages->currentPage() == kLastPage) {
        finish();
        return;
    }
    m_pages->animateToPage(m_pages->currentPage() + 1);
}

void OnboardingScreen::finish() {
    // Not awaited: a failed write only shows the onboarding again next time.
    markOnboardingSeen(m_container.read(preferencesServiceProvider));
    m_container.read(appRouterProvider)->go(QStringLiteral("/main"));
}
