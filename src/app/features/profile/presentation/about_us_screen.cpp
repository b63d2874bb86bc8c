#include "features/profile/presentation/about_us_screen.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/html_view.h"
#include "core/widgets/image_cache.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

AboutUsScreen::AboutUsScreen(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_images(container.read(imageCacheProvider)), m_title(new QLabel(this)) {
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(AppLocalizations::of(locale()).profileScreenSectionAboutUsLabel());
    layout->addWidget(new AppAppBar(container, m_title, true, {}, std::nullopt, this));

    state::Container *c = &container;
    m_body = new AsyncStateWidget<GlobalConfigResponse>(
        state::AsyncValue<GlobalConfigResponse>::loading(),
        [this](const GlobalConfigResponse &config) { return buildText(config); },
        // Fetched again for the whole app, the profile's contact row too.
        [c] { c->invalidate(globalConfigNotifierProvider); }, nullptr, nullptr, this);
    m_body->setObjectName(QStringLiteral("aboutBody"));
    layout->addWidget(m_body, 1);

    m_config = container.listen(
        globalConfigNotifierProvider,
        [this](const state::AsyncValue<GlobalConfigResponse> *, const state::AsyncValue<GlobalConfigResponse> &value) {
            m_body->setValue(value);
        },
        true);
}

AboutUsScreen::~AboutUsScreen() {
    m_config.reset();
}

QWidget *AboutUsScreen::buildText(const GlobalConfigResponse &config) {
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(0);
    auto *text = new HtmlView(m_images.get(), config.data.aboutUs, content);
    text->setObjectName(QStringLiteral("aboutText"));
    column->addWidget(text);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

HtmlView *AboutUsScreen::htmlView() const {
    QWidget *current = m_body->currentWidget();
    if (current == nullptr || current != m_body->dataWidget()) return nullptr;
    return current->findChild<HtmlView *>(QStringLiteral("aboutText"));
}

void AboutUsScreen::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_title->setText(AppLocalizations::of(locale()).profileScreenSectionAboutUsLabel());
}
