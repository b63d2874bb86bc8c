#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// Records the messages logged while it lives (one at a time per process).
class LogCapture {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const std::vector<Message> &messages() const { return m_messages; }

    int count(QtMsgType type, const QString &category) const
    {
        int n = 0;
        for (const Message &m : m_messages)
            n += m.type == type && m.category == category;
        return n;
    }

private:
    // A message handler is a plain function, so it finds the capture here.
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (LogCapture *capture = current())
            capture->m_messages.push_back({type, QString::fromUtf8(context.category), text});
    }

    QtMessageHandler m_previous = nullptr;
    std::vector<Message> m_messages;
};
