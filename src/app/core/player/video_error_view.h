#pragma once

#include <functional>

#include <QWidget>

#include "core/player/lesson_source_opener.h"

class AppFilledButton;
class AppOutlinedButton;
class ModuleMissingView;
class QLabel;

// What both video screens show, on black or over the dimmed cover, in place
// of the video when its source cannot be opened: the failure in the
// interface's language, on a dark panel of its own, and Retry; for a stored
// file that cannot be read, also "Delete download" when the screen can
// delete it; without a system library that stored files need, that, with
// Retry (the library may be installed meanwhile); without the media module,
// only that, as the other screens of a missing module say it. Its texts
// follow the widget's locale.
class VideoErrorView final : public QWidget {
    Q_OBJECT

public:
    explicit VideoErrorView(QWidget *parent = nullptr);

    // `outcome` is failed, unreadableFile or moduleMissing.
    // Without onDelete, or for any other failure, no delete button shows.
    void showFailure(LessonSourceOutcome outcome, std::function<void()> onRetry,
                     std::function<void()> onDelete = {});

    LessonSourceOutcome outcome() const { return m_outcome; }
    QLabel *message() const { return m_message; }
    AppFilledButton *retryButton() const { return m_retry; }
    AppOutlinedButton *deleteButton() const { return m_delete; }
    ModuleMissingView *moduleMissingView() const { return m_missing; }
    // The dark panel behind the words, whichever show.
    QWidget *panel() const { return m_panel; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    LessonSourceOutcome m_outcome = LessonSourceOutcome::failed;
    std::function<void()> m_onRetry;
    std::function<void()> m_onDelete;
    QLabel *m_message = nullptr;
    AppFilledButton *m_retry = nullptr;
    AppOutlinedButton *m_delete = nullptr;
    ModuleMissingView *m_missing = nullptr;
    QWidget *m_panel = nullptr;
};
