#pragma once

#include <QList>
#include <QWidget>

#include "features/onboarding/models/on_boarding_item.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppTextButton;
class OnboardingPageView;
class PageIndicator;

// Three pages shown on the first start. Next moves one page on (and leaves
// from the last), Skip leaves from any page, a dot or a drag moves to a page;
// leaving marks the onboarding as seen and goes to "/main". The titles keep
// the language of the moment the screen was made; Skip and Next follow the
// current one. Skip stays at the right end in both directions.
class OnboardingScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLastPage = 2;

    explicit OnboardingScreen(state::Container &container, QWidget *parent = nullptr);

    // The three pages, titles in the current language.
    static QList<OnBoardingItem> items();

    OnboardingPageView *pageView() const { return m_pages; }
    PageIndicator *indicator() const { return m_indicator; }
    AppTextButton *skipButton() const { return m_skip; }
    AppFilledButton *nextButton() const { return m_next; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void nextPage();
    void finish();
    void retranslate();

    state::Container &m_container;
    QList<OnBoardingItem> m_items;
    OnboardingPageView *m_pages = nullptr;
    PageIndicator *m_indicator = nullptr;
    AppTextButton *m_skip = nullptr;
    AppFilledButton *m_next = nullptr;
};
