/*
 * Keeps each lecture's download progress in a map that lives for the whole run. Every update
 * copies the current map, changes the copy and sets it as the new state, even when the change
 * leaves it equal.
 */
#include "features/profile/presentation/download_progress_notifier.h"

const state::NotifierProvider<DownloadProgressNotifier> downloadProgressNotifierProvider(state::Disposal::KeepAlive);

void DownloadProgressNotifier::updateProgress(qint64 lectureId, double progress)
{
    QMap<qint64, double> next = state();
    next.insert(lectureId, progress);
    setState(std::move(next));
}

void DownloadProgressNotifier::removeProgress(qint64 lectureId)
{
    QMap<qint64, double> next = state();
    next.remove(lectureId);
    setState(std::move(next));
}
