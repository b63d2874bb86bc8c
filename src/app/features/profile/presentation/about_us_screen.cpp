/*
 * Shows the about text from the global configuration inside a frame with an app bar. The
 * constructor subscribes to globalConfigNotifierProvider and passes every state to an
 * AsyncStateWidget. That widget calls buildText for loaded data and invalidates the provider when
 * retry is pressed. On a locale change the title and the text view's accessible name are updated
 * together.
 */
#include "features/profile/presentation/about_us_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/html_view.h"
#include "core/widgets/image_cache.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

AboutUsScreen::AboutUsScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_images(container.read(imageCacheProvider)), m_title(new QLabel) {
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(AppLocalizations::of(locale()).profileScreenSectionAboutUsLabel());
    setAppBar(new AppAppBar(container, m_title, true));

    state::Container *c = &container;
    m_body = new AsyncStateWidget<GlobalConfigResponse>(
        state::AsyncValue<GlobalConfigResponse>::loading(),
        [this](const GlobalConfigResponse &config) { return buildText(config); },
        // Fetched again for the whole app, the profile's contact row too.
        [c] { c->invalidate(globalConfigNotifierProvider); }, nullptr, nullptr);
    m_body->setObjectName(QStringLiteral("aboutBody"));
    // Only the text scrolls, inside its own frame; loading and error fill the room.
    setBody(m_body, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);

    m_config = container.listen(
        globalConfigNotifierProvider,
        [this](const state::AsyncValue<GlobalConfigResponse> *, const state::AsyncValue<GlobalConfigResponse> &value) {
            // Every new state, whether loading, error or data, replaces what the body shows.
            m_body->setValue(value);
        },
        true);
}

AboutUsScreen::~AboutUsScreen() {
    // Stops the configuration updates before the base class destroys the child widgets, m_body
    // among them.
    m_config.reset();
}

QWidget *AboutUsScreen::buildText(const GlobalConfigResponse &config) {
    auto *frame = new ScreenFrame;
    auto *content = new QWidget;
    QVBoxLayout *column = columnLayout(content);
    // The view gets only a raw pointer to the image cache, and m_images keeps that cache alive for
    // as long as the screen.
    auto *text = new HtmlView(m_images.get(), config.data.aboutUs, content);
    text->setObjectName(QStringLiteral("aboutText"));
    // A Tab stop for reading and copying, named by the screen's title.
    text->setAccessibleName(m_title->text());
    column->addWidget(text);
    column->addStretch(1);
    frame->setBody(content, {.top = 16});
    return frame;
}

HtmlView *AboutUsScreen::htmlView() const {
    QWidget *current = m_body->currentWidget();
    // Returns null while loading or on error, and whenever the body shows a widget other than the
    // data one.
    if (current == nullptr || current != m_body->dataWidget()) return nullptr;
    return current->findChild<HtmlView *>(QStringLiteral("aboutText"));
}

void AboutUsScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        m_title->setText(AppLocalizations::of(locale()).profileScreenSectionAboutUsLabel());
        // The view exists only while the data is shown; otherwise the next buildText call takes
        // the new title.
        if (HtmlView *text = htmlView()) text->setAccessibleName(m_title->text());
    }
}
