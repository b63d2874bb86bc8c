#pragma once

#include <QString>

namespace state {
class Container;
}
struct DownloadedLesson;

// Opens a downloaded lesson: the player for a video, the PDF preview for
// anything else. Either plays only a regular file inside the downloads
// folder; for anything else it says that the file cannot be read.
void openDownloadedLesson(state::Container &container, const DownloadedLesson &lesson);

// Start a removal from the downloads list without waiting for it. A failure
// is logged only: the list then keeps the entry.
void startRemovingDownloadedCourse(state::Container &container, const QString &courseSlug);
void startRemovingDownloadedLesson(state::Container &container, const QString &courseSlug, qint64 lectureId);
