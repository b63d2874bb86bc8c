#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "state/state.h"

class ElidedText;
class QLabel;
class QProgressBar;
class AppTextButton;

// The banner of one running lesson download: "Downloading " and the numbered
// title on one line, above a thin bar that follows the lecture's progress
// entry by itself (filled to the share once above 0, running before), and
// the one action "Dismiss", which only hides it. While more downloads run
// (the run's, of any course), it says how many.
class DownloadBanner final : public QWidget {
    Q_OBJECT

public:
    DownloadBanner(state::Container &container, const QString &numberedTitle, qint64 lectureId,
                   std::function<void()> onDismiss, QWidget *parent = nullptr);

    qint64 lectureId() const { return m_lectureId; }
    QString text() const;
    // "3 downloads running", empty while this one runs alone.
    QString countText() const;
    // The bar's share, none while it runs.
    std::optional<double> progress() const;
    AppTextButton *dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_lectureId;
    ElidedText *m_text;
    QLabel *m_count;
    QProgressBar *m_bar;
    AppTextButton *m_dismiss;
    state::Subscription m_progressWatch;
    state::Subscription m_countWatch;
};
