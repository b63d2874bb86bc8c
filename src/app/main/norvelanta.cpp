#include "main/norvelanta.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPointer>
#include <QVBoxLayout>

#include "generated/l10n/app_localizations.h"

#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/snack_bar_host.h"
#include "core/routes/window_title.h"
#include "core/services/application_state_source.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/link_client.h"
#include "core/utils/logger.h"
#include "core/utils/snack_bars.h"
#include "features/auth/data/auth_local.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/clock_provider.h"
#include "features/courses/presentation/viewing/pending_watch_time_sender.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "features/global_config/presentation/maintenance_mode_wrapper.h"
#include "features/global_config/presentation/network_connectivity_wrapper.h"
#include "features/localization/presentation/localization_notifier.h"

Norvelanta::Norvelanta(QWidget *parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvelanta"));
    // The phone input's own texts are available everywhere below the root.
    PhoneInputLocalizationsDelegate::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

Norvelanta::~Norvelanta() {
    // Every widget that holds the container goes before it.
    m_language.reset();
    delete m_snackBars;
    delete m_content;
    m_container.reset();
}

void Norvelanta::start(EntryOptions options) {
    if (m_starting) return;
    m_starting = true;
    launch(this, std::move(options));
}

QCoro::Task<> Norvelanta::launch(QPointer<Norvelanta> root, EntryOptions options) {
    std::unique_ptr<state::Container> container;
    QString error;
    try {
        container = co_await runEntrySequence(std::move(options));
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    } catch (...) {
        error = QStringLiteral("unknown failure");
    }
    // The root may have gone meanwhile; the container then goes with this frame.
    if (root.isNull()) co_return;
    if (container != nullptr)
        root->run(std::move(container));
    else
        root->showFailure(error);
}

void Norvelanta::run(std::unique_ptr<state::Container> container) {
    m_container = std::move(container);
    state::Container &c = *m_container;

    // Started once, here, and not awaited: they log their own failures.
    (void)c.read(fcmServiceProvider)->initialize();
    (void)c.read(deepLinkHandlerProvider)->init();

    // The messages of the current language are loaded before the first page
    // is built.
    m_language = c.listen(
        localizationNotifierProvider, [this](const QString *, const QString &code) { apply(code); }, true);

    feedApplicationState(c);
    // Watch time kept from an earlier session goes out once its account is
    // signed in.
    (void)c.read(pendingWatchTimeSenderProvider);

    m_navigator = new Navigator(c, appRoutes(), QString::fromLatin1(kInitialRoute));
    auto *connectivity = new NetworkConnectivityWrapper(c, m_navigator);
    m_content = new MaintenanceModeWrapper(c, connectivity, this);
    layout()->addWidget(m_content);
    m_snackBars = new SnackBarHost(this, c.read(state::clockProvider));
    new WindowTitle(m_navigator, this);
    // Signed out only because the keyring kept silent: the learner is told
    // so, and that the session comes back once it answers.
    if (c.read(sessionTokenCopyProvider)->awaitedAtStart && !c.read(sessionNotifierProvider).authData)
        SnackBars::showErrorSnackBar(this, AppLocalizations::of(locale()).errorsKeyringSilentAtStart());

    emit started();
}

void Norvelanta::feedApplicationState(state::Container &container) {
    // What lives without widgets learns of the lifecycle through the source.
    const std::shared_ptr<ApplicationStateSource> source = container.read(applicationStateSourceProvider);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        source->setState(QGuiApplication::applicationState());
        connect(gui, &QGuiApplication::applicationStateChanged, source.get(), &ApplicationStateSource::setState);
    }
    // Closing the window ends the run without a lifecycle change.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, source.get(), &ApplicationStateSource::quit);
}

void Norvelanta::receiveArguments(const QStringList &arguments) {
    if (m_container != nullptr) m_container->read(linkClientProvider)->receiveArguments(arguments);
}

void Norvelanta::apply(const QString &languageCode) {
    const bool arabic = languageCode == QStringLiteral("ar");
    AppLocalizations::load(languageCode);
    const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
    // Rows a list builds before parenting them read the default locale.
    QLocale::setDefault(locale);
    setLocale(locale);
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    applyQtTexts(locale);
}

void Norvelanta::applyQtTexts(const QLocale &locale) {
    if (m_qtTexts) {
        QCoreApplication::removeTranslator(m_qtTexts.get());
        m_qtTexts.reset();
    }
    if (locale.language() == QLocale::English) return;
    auto texts = std::make_unique<QTranslator>();
    // Where Qt's translations are not installed its texts stay English.
    if (!texts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        Logger::e(QStringLiteral("Qt's own texts are not installed for %1").arg(locale.name()));
        return;
    }
    QCoreApplication::installTranslator(texts.get());
    m_qtTexts = std::move(texts);
}

void Norvelanta::showFailure(const QString &error) {
    Logger::e(QStringLiteral("Start-up failed: %1").arg(error));
    // The language is not known yet: both are shown.
    m_failure = new QLabel(QStringLiteral("Norvelanta could not start.\nتعذّر تشغيل التطبيق."), this);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setAlignment(Qt::AlignCenter);
    layout()->addWidget(m_failure);
    emit startFailed();
}
