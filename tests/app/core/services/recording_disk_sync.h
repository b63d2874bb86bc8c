#pragma once

// A sync to disk that records what each call saw: the size of the file it
// was asked to sync and what was then under the name the file is to get,
// then syncs for real, or fails with `error` to play a failing disk.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <vector>

#include "core/services/disk_sync.h"

class RecordingDiskSync final : public DiskSync {
public:
    struct Seen {
        qint64 size = -1;
        // Nothing: no file had that name yet.
        std::optional<QByteArray> underFinalName;
    };

    int sync(int descriptor) const override {
        struct stat status {};
        Seen seen;
        seen.size = ::fstat(descriptor, &status) == 0 ? qint64(status.st_size) : -1;
        const std::lock_guard lock(m_mutex);
        if (QFile file(finalName); file.open(QIODevice::ReadOnly)) seen.underFinalName = file.readAll();
        m_seen.push_back(seen);
        return error != 0 ? error : DiskSync::sync(descriptor);
    }

    std::vector<Seen> seen() const {
        const std::lock_guard lock(m_mutex);
        return m_seen;
    }

    // Set before the write that is watched.
    QString finalName;
    int error = 0;

private:
    mutable std::mutex m_mutex;
    mutable std::vector<Seen> m_seen;
};
