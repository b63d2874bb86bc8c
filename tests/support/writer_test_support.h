#pragma once

#include <future>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/services/serial_file_writer.h"

namespace norvelanta::test {

// The file's bytes, or none when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds the writer's thread inside a job until opened (at the latest when the
// gate goes), so that what is queued behind it is still pending.
class WriterGate {
public:
    explicit WriterGate(SerialFileWriter &writer)
    {
        (void)writer.submit([opened = m_opened] {
            opened.wait();
            return FileWriteResult::success();
        });
    }
    ~WriterGate() { open(); }
    WriterGate(const WriterGate &) = delete;
    WriterGate &operator=(const WriterGate &) = delete;

    void open()
    {
        if (!m_isOpen)
            m_open.set_value();
        m_isOpen = true;
    }

private:
    std::promise<void> m_open;
    std::shared_future<void> m_opened = m_open.get_future().share();
    bool m_isOpen = false;
};

} // namespace norvelanta::test
