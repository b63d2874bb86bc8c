// The course viewer's download controls: the button's three looks (not
// downloaded, downloaded, downloading: filled to a share or spinning while
// nothing is known) and the banner of a running download.

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/presentation/viewing/download_banner.h"
#include "features/courses/presentation/viewing/lesson_download_button.h"
#include "features/profile/presentation/download_progress_notifier.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "gallery.h"
#include "state/clock_provider.h"

namespace {

// Signed out, so the list lives in memory and nothing is ever checked with
// the backend.
class GallerySignedOut final : public SessionNotifier {
public:
    // A default-constructed state stands for a signed-out session.
    SessionState build() override { return SessionState{}; }
};

class LessonDownloadsSheet final : public QWidget {
public:
    // The sheet builds its own container instead of using the gallery's: preferences go to a file
    // in the temporary directory, secrets stay in memory, the session is signed out, and only the
    // clock is taken from the gallery.
    explicit LessonDownloadsSheet(state::Container &gallery)
        : m_container(std::vector<state::Override>{
              preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                  PreferencesStore::open(QDir(m_dir.path()).filePath(QStringLiteral("preferences.json"))))),
              secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
              state::clockProvider.overrideWithValue(gallery.read(state::clockProvider)),
              sessionNotifierProvider.overrideWith([] { return std::make_unique<GallerySignedOut>(); }),
          })
    {
        // Without this the sheet's background would not be filled behind its rows.
        setAutoFillBackground(true);
        // Lecture 2 is recorded as downloaded, so its button shows the downloaded look.
        DownloadedLesson listed;
        listed.lectureId = 2;
        listed.title = QStringLiteral("2. Limits");
        listed.type = QStringLiteral("video");
        (void)m_container.notifier(downloadsNotifierProvider)
            .addDownloadedLesson(QStringLiteral("Calculus"), QStringLiteral("calculus-1"), QString(), listed);
        DownloadProgressNotifier &progress = m_container.notifier(downloadProgressNotifierProvider);
        // Lecture 3 gets a progress of 0.4 and lecture 4 a progress of 0, giving the two
        // downloading looks; lecture 1 has neither a record nor progress and keeps the
        // not-downloaded look.
        progress.updateProgress(3, 0.4);
        progress.updateProgress(4, 0);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(12);
        // One row is built for each of lectures 1 to 4, with a numbered label, a stretch and that
        // lecture's button at the far end.
        for (qint64 lecture = 1; lecture <= 4; ++lecture) {
            auto *row = new QHBoxLayout();
            row->addWidget(new QLabel(QStringLiteral("%1.").arg(lecture), this));
            row->addStretch(1);
            row->addWidget(new LessonDownloadButton(m_container, lecture, {}, this));
            layout->addLayout(row);
        }
        // The banners cover lectures 3 and 4, the two with progress set above; their callbacks do
        // nothing.
        layout->addWidget(new DownloadBanner(m_container, QStringLiteral("3. Limits and continuity of functions"), 3, [] {},
                                             this));
        layout->addWidget(new DownloadBanner(m_container, QStringLiteral("4. Derivatives"), 4, [] {}, this));
        layout->addStretch(1);
    }

    // The destructor body runs before the members are destroyed, and the QWidget base deletes its
    // children only after that, so without this loop the buttons and banners would outlive
    // m_container.
    ~LessonDownloadsSheet() override
    {
        // The widgets go before the container they read.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    }

private:
    // This member is declared before m_container, so it is built first and its path exists when
    // the container's initializer reads it; it is also destroyed after the container.
    QTemporaryDir m_dir;
    state::Container m_container;
};

// The gallery's container is used only to give the sheet its clock.
const gallery::Registrar lessonDownloads{
    {QStringLiteral("course_lesson_download_controls"),
     [](state::Container &gallery, const QString &) -> QWidget * { return new LessonDownloadsSheet(gallery); },
     gallery::Shape::widgets}};

} // namespace
