#include "main/entry_sequence.h"

#include <QDateTime>
#include <QSslSocket>
#include <QUrl>

#include "core/config/remote_config_settings.h"
#include "core/providers/storage_providers.h"
#include "core/services/download_service.h"
#include "core/services/downloads_folder.h"
#include "core/services/link_client.h"
#include "core/services/local_notifications_service.h"
#include "core/services/serial_file_writer.h"
#include "core/utils/worker_pool.h"
#include "features/auth/data/auth_local.h"
#include "state/clock_provider.h"

QCoro::Task<std::unique_ptr<state::Container>> runEntrySequence(EntryOptions options) {
    const QString path = options.preferencesPath.isEmpty() ? PreferencesStore::defaultPath() : options.preferencesPath;
    // One writer thread for every file the run keeps, owned by the container.
    auto writer = std::make_shared<SerialFileWriter>();
    std::shared_ptr<PreferencesStore> preferences = PreferencesStore::open(path, writer);

    std::vector<state::Override> overrides{preferencesStoreProvider.overrideWithValue(preferences),
                                           serialFileWriterProvider.overrideWithValue(writer)};
    if (options.secureStore) overrides.push_back(secureStoreProvider.overrideWithValue(options.secureStore));
    overrides.push_back(launchArgumentsProvider.overrideWithValue(options.arguments));
    if (options.clock) overrides.push_back(state::clockProvider.overrideWithValue(options.clock));
    if (!options.downloadsFolder.isEmpty())
        overrides.push_back(downloadsFolderProvider.overrideWithValue(options.downloadsFolder));
    auto container = std::make_unique<state::Container>(std::move(overrides));

    // A download cut by a kill left its temporary file: gone before any
    // download of this run can start, off the UI thread (a large folder on a
    // slow disk). The time is the file system's, so it is read from the system.
    const QString downloads = container->read(downloadsFolderProvider);
    // The downloads lists went with damaged preferences: what they named goes too.
    if (preferences->entriesLost()) (void)setDownloadsFolderAside(downloads);
    runOnWorker([downloads, started = QDateTime::currentDateTime()] {
        removeDownloadsSetAside(downloads);
        DownloadService::removeStaleParts(downloads, started);
    });

    // The splash asks for the remote configuration before the first frame.
    // Over https Qt loads its TLS backend and OpenSSL on that first request,
    // which would hold the frame: they are loaded on a worker from here.
    if (QUrl(container->read(remoteConfigSettingsProvider).endpoint).scheme() == QLatin1String("https"))
        runOnWorker([] { (void)QSslSocket::supportsSsl(); });

    // Everything awaited lives in the container, which this frame owns.
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto notifications = container->read(localNotificationsServiceProvider);
    auto initializing = notifications->initialize();
    co_await std::move(initializing);
    const auto local = container->read(authLocalProvider);
    auto loading = local->loadSession();
    co_await std::move(loading);
    co_return container;
}
