#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "core/widgets/tap_area.h"

#include "state/state.h"

class AppIcon;
class QStackedLayout;
class RingSpinner;
class LessonProgressRing;

// The download button at the end of a lecture row. It follows only whether
// the lecture is in the downloads list (in any course) and the lecture's own
// progress entry: a green check when listed, the download icon when not,
// and while it downloads an 18 x 18 ring in the primary colour, filled to
// the share received or spinning while that is 0. Every state takes a click.
// Disabled (a lecture without a file) its icon is in the theme's disabled
// colour and it takes neither clicks nor focus. Assistive technology reads
// it as a button named by what it shows, and presses it as one.
class LessonDownloadButton final : public TapArea {
    Q_OBJECT

public:
    enum class Shows { listed, notListed, progress, spinning };

    LessonDownloadButton(state::Container &container, qint64 lectureId, std::function<void()> onClicked,
                         QWidget *parent = nullptr);

    Shows shows() const { return m_shows; }
    // The lesson's title, which its name says.
    void setLessonTitle(const QString &title);
    // The ring's share while it shows one.
    std::optional<double> progress() const { return m_progress; }

    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void apply();
    void name();

    qint64 m_lectureId;
    QString m_title;
    bool m_listed = false;
    std::optional<double> m_progress;
    Shows m_shows = Shows::notListed;
    bool m_named = false;
    QStackedLayout *m_stack;
    AppIcon *m_check;
    AppIcon *m_download;
    LessonProgressRing *m_ring;
    RingSpinner *m_spinner;
    state::Subscription m_listedWatch;
    state::Subscription m_progressWatch;
};

// A ring filled clockwise to a share from 0 to 1.
class LessonProgressRing final : public QWidget {
    Q_OBJECT

public:
    LessonProgressRing(int size, QColor color, QWidget *parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QColor m_color;
    double m_value = 0;
};
