/*
 * A clickable button that shows one of four faces in a stacked layout: a check, the download icon,
 * a progress ring or a spinner. The pages are added in the order of the Shows enum, so a Shows
 * value is also its page index. Two listeners feed it: whether any downloaded course lists the
 * lecture, and the lecture's entry in the progress map. Each stores its value and calls apply(),
 * which picks the face from both and renames the button for assistive technology when the face
 * changes. LessonProgressRing draws the filled arc for the progress face.
 */
#include "features/courses/presentation/viewing/lesson_download_button.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/spinners.h"
#include "features/profile/presentation/download_progress_notifier.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr int kLessonDownloadRingSize = 18;
constexpr int kLessonDownloadIconSize = 24;

// Centres `child` in a box of its own, so the stack does not stretch it.
QWidget *centredInBox(QWidget *child, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return box;
}

} // namespace

LessonDownloadButton::LessonDownloadButton(state::Container &container, qint64 lectureId,
                                           std::function<void()> onClicked, QWidget *parent)
    : TapArea(std::move(onClicked), parent), m_lectureId(lectureId)
{
    setObjectName(QStringLiteral("lesson_download_button"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const AppColor &colors = AppTheme::colors();

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_check = AppIcon::asset(QStringLiteral("assets/icons/check_circle.svg"), kLessonDownloadIconSize, colors.green());
    m_download =
        AppIcon::asset(QStringLiteral("assets/icons/download_filled.svg"), kLessonDownloadIconSize, colors.gray700());
    m_ring = new LessonProgressRing(kLessonDownloadRingSize, colors.primary());
    m_spinner = new RingSpinner(kLessonDownloadRingSize, colors.primary(), 2.0, 1200);
    // The order must match Shows: check is listed (0), download is notListed (1), ring is progress
    // (2), spinner is spinning (3), because apply() selects the page with
    // static_cast<int>(m_shows).
    for (QWidget *child : {static_cast<QWidget *>(m_check), static_cast<QWidget *>(m_download),
                           static_cast<QWidget *>(m_ring), static_cast<QWidget *>(m_spinner)})
        m_stack->addWidget(centredInBox(child, this));

    m_listedWatch = container.listen(
        downloadsNotifierProvider.select([lectureId](const QList<DownloadedCourse> &courses) {
            // Any downloaded course holding the lecture counts, so a lecture listed under another
            // course also shows the check.
            return std::any_of(courses.begin(), courses.end(),
                               [lectureId](const DownloadedCourse &course) { return course.hasLecture(lectureId); });
        }),
        [this](const bool *, const bool &listed) {
            m_listed = listed;
            apply();
        },
        true);
    m_progressWatch = container.listen(
        downloadProgressNotifierProvider.select([lectureId](const QMap<qint64, double> &progress) {
            // A missing entry becomes none, which is not the same as 0.0: none means no download
            // runs, while 0.0 means one has started and shows the spinner.
            const auto entry = progress.constFind(lectureId);
            return entry == progress.constEnd() ? std::optional<double>() : std::optional<double>(*entry);
        }),
        [this](const std::optional<double> *, const std::optional<double> &progress) {
            m_progress = progress;
            apply();
        },
        true);
}

void LessonDownloadButton::apply()
{
    // Before the first naming there is no earlier face, so the first apply() always names the
    // button.
    const std::optional<Shows> before = m_named ? std::optional<Shows>(m_shows) : std::nullopt;
    if (m_progress) {
        // A progress entry wins over the listing: 0.0 spins, and 0.35 shows the ring at 0.35. The
        // ring's value is set in both cases.
        m_shows = *m_progress > 0 ? Shows::progress : Shows::spinning;
        m_ring->setValue(*m_progress);
    } else {
        m_shows = m_listed ? Shows::listed : Shows::notListed;
    }
    m_stack->setCurrentIndex(static_cast<int>(m_shows));
    // Read by what it shows; named again only when that changes, not on
    // each step of the ring.
    const auto downloading = [](Shows shows) { return shows == Shows::progress || shows == Shows::spinning; };
    // No rename if the face is unchanged or moves between progress and spinning, which share a
    // name. For example, 0.0 to 0.1 to 0.2 keeps the name, while the entry vanishing with the
    // lecture listed renames it to downloaded.
    if (before && (*before == m_shows || (downloading(*before) && downloading(m_shows))))
        return;
    m_named = true;
    name();
}

void LessonDownloadButton::setLessonTitle(const QString &title)
{
    m_title = title;
    // A title set before the first apply() is only stored; that apply() names the button with it.
    if (m_named)
        name();
}

void LessonDownloadButton::name()
{
    // Each row's button says which lesson it downloads.
    Accessibility::setName(this, [shows = m_shows, title = m_title](const AppLocalizations &texts) {
        const bool named = !title.isEmpty();
        switch (shows) {
        case Shows::listed:
            return named ? texts.a11yDownloadedLessonNamed(title) : texts.commonDownloadedLabel();
        case Shows::notListed:
            return named ? texts.a11yDownloadLessonNamed(title) : texts.a11yDownloadLessonLabel();
        case Shows::progress:
        case Shows::spinning:
            break;
        }
        // Both downloading faces fall through to the downloading text.
        return named ? texts.a11yDownloadingLessonNamed(title) : texts.a11yDownloadingLessonLabel();
    });
}

void LessonDownloadButton::changeEvent(QEvent *event)
{
    TapArea::changeEvent(event);
    // Only enable changes recolour the icon and switch the cursor.
    if (event->type() != QEvent::EnabledChange)
        return;
    const AppColor &colors = AppTheme::colors();
    // The download icon dims when disabled, and the pointing-hand cursor shows only while the
    // button is enabled.
    m_download->setColor(isEnabled() ? colors.gray700() : colors.gray650());
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

LessonProgressRing::LessonProgressRing(int size, QColor color, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(std::move(color))
{
    setFixedSize(size, size);
}

void LessonProgressRing::setValue(double value)
{
    // Values outside 0 to 1 are clamped, and an unchanged value returns without asking for a
    // repaint.
    value = std::clamp(value, 0.0, 1.0);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void LessonProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = 2.0;
    // Inset by half the pen width so the stroke stays inside the widget: in an 18 x 18 ring, the
    // circle's rectangle runs from 1 to 17.
    const QRectF ring = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QColor track = m_color;
    // The full circle is drawn first as a track in the same colour at 20% opacity, and the filled
    // arc is drawn over it.
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, line));
    painter.drawEllipse(ring);
    // Flat caps end the arc exactly at its share. A share of 0.25 spans -1440 sixteenths, a
    // quarter turn from twelve to three o'clock.
    painter.setPen(QPen(m_color, line, Qt::SolidLine, Qt::FlatCap));
    // From twelve o'clock, clockwise (Qt's angles: 1/16 degree, counter-clockwise).
    painter.drawArc(ring, 90 * 16, int(-360.0 * 16 * m_value));
}
