#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include "features/courses/presentation/viewing/lesson_downloader.h"
#include "state/state.h"

namespace state {
class Container;
}
struct CourseLecture;
class DownloadBanner;
class LessonDownloadButton;
class QWidget;

// The download controls of the course viewer's lecture rows, one helper per
// screen (a child of it). Each row asks for its button, which is disabled
// while the course's details (whose name and cover the downloads list
// keeps) are not loaded, and for good without a file; a click downloads the
// lecture's file ("original_url" of a video, "attachment_url" of an
// attachment) through the run-wide LessonDownloader, shows a banner in
// bannerArea() while it runs and a snack bar when it ends. The download
// itself does not depend on the screen: it completes and is listed after the
// screen is gone; only the banner and the snack bars need the screen.
class LessonDownloadControls final : public QObject {
    Q_OBJECT

public:
    LessonDownloadControls(state::Container &container, QString courseSlug, QWidget *screen);
    ~LessonDownloadControls() override;

    // The button of a video or attachment lecture (nullptr for any other
    // kind). Without the URL its type needs it stays disabled.
    LessonDownloadButton *buildDownloadButton(const CourseLecture &lecture, const QString &sectionTitle,
                                              const QString &numberedTitle, QWidget *parent = nullptr);

    // A listed lecture answers "Already downloaded"; one downloading now, or
    // a course whose details are not loaded, starts nothing.
    void downloadLesson(const CourseLecture &lecture, const QString &sectionTitle, const QString &numberedTitle,
                        const QString &type, const std::optional<QString> &url);

    // One banner shows at a time; later ones wait their turn. Hiding takes
    // away the one shown.
    void showDownloadBanner(const QString &numberedTitle, qint64 lectureId);
    void hideDownloadBanner();

    DownloadBanner *shownBanner() const { return m_banner; }
    int waitingBanners() const { return int(m_waiting.size()); }

    // Where the banner shows, for the screen to lay out under its app bar
    // (a child of the screen); shown only while a banner is.
    QWidget *bannerArea() const { return m_bannerArea; }
    // Off (full screen): no banner shows until it is on again.
    void setBannersShown(bool shown);

private:
    static QCoro::Task<> run(QPointer<LessonDownloadControls> self, std::shared_ptr<LessonDownloader> downloader,
                             LessonDownloadRequest request);
    void showNextBanner();
    void updateBannerArea();
    void enableButtons();

    state::Container &m_container;
    QString m_courseSlug;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_bannerArea;
    QPointer<DownloadBanner> m_banner;
    bool m_bannersShown = true;
    std::deque<std::pair<QString, qint64>> m_waiting;
    // The buttons made, with whether their lecture has a file.
    std::vector<std::pair<QPointer<LessonDownloadButton>, bool>> m_buttons;
    bool m_courseLoaded = false;
    state::Subscription m_courseWatch;
};
