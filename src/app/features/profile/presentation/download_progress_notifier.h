#pragma once

#include <QMap>

#include "state/state.h"

// The share received (0 to 1) of every lesson downloading now, by lecture
// id. Every change publishes a new map.
class DownloadProgressNotifier final : public state::Notifier<QMap<qint64, double>> {
public:
    QMap<qint64, double> build() override { return {}; }

    void updateProgress(qint64 lectureId, double progress);
    void removeProgress(qint64 lectureId);
};

// Kept alive for the whole run.
extern const state::NotifierProvider<DownloadProgressNotifier> downloadProgressNotifierProvider;
