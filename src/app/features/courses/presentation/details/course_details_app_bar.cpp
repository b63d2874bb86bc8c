/*
 * Builds the collapsing header of the course details page. CourseCoverBackground stacks four
 * layers: a cropped, enlarged copy of the cover, a dark veil, the whole cover fitted to the
 * height, and a shade that carries a play circle and label when there is a video. Tapping plays
 * the intro video. CourseDetailsSliverAppBar shows that cover through an async view, or a spacer
 * of the collapsed height while no cover shows. Its bar with back, title and share first sits
 * inside this widget; pinTo reparents it onto the scroll viewport. layOutBar runs after every
 * value change, scroll and viewport resize. It resizes the cover, fades the bar's white in and
 * flips its ink colour.
 */
#include "features/courses/presentation/details/course_details_app_bar.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/widgets/sliver_async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/utils/share_util.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/image_cache.h"
#include "features/courses/models/video_preview.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/translated_label.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Over the cover: a shade at the top for the bar's white icons and, with a
// video, the 30 % black layer.
class CourseCoverShade final : public QWidget {
public:
    // dim is true only for a course with a video, which then also gets the darker layer.
    explicit CourseCoverShade(bool dim) : m_dim(dim) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // An alpha of 77 out of 255 is about 30 %.
        if (m_dim)
            painter.fillRect(rect(), QColor(0, 0, 0, 77));
        // The top gradient is painted in every case and covers the first 80 pixels, going from
        // alpha 90 to fully transparent.
        QLinearGradient top(0, 0, 0, 80);
        top.setColorAt(0, QColor(0, 0, 0, 90));
        top.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRect(0, 0, width(), 80), top);
    }

private:
    bool m_dim;
};

// The white circle with the play triangle in the primary colour.
class CoursePlayCircle final : public QWidget {
public:
    CoursePlayCircle()
    {
        // The circle is 56 pixels and the icon 28. The 4-pixel left margin moves the icon 4 pixels
        // right of centre.
        setFixedSize(56, 56);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(AppIcon::asset(QStringLiteral("assets/icons/play.svg"), 28, AppTheme::primary()), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().white());
        // The ellipse fills a 56 by 56 square, so it is a circle.
        painter.drawEllipse(rect());
    }
};

// Darkens the enlarged copy beside the whole picture.
class CourseCoverVeil final : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The fixed alpha of 150 darkens the enlarged copy more than the 30 % shade darkens the
        // video cover.
        painter.fillRect(rect(), QColor(0, 0, 0, 150));
    }
};

// White over the page as the cover scrolls away.
class PinnedCourseBar final : public QWidget {
public:
    // collapse is used directly as the fill's alpha, from 0 (clear) to 1 (opaque white).
    void setCollapse(qreal collapse)
    {
        m_collapse = collapse;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor white = AppTheme::colors().white();
        white.setAlphaF(m_collapse);
        painter.fillRect(rect(), white);
    }

private:
    // Starts fully white until layOutBar sets the real value.
    qreal m_collapse = 1;
};

} // namespace

CourseCoverBackground::CourseCoverBackground(state::Container &container, std::shared_ptr<const Course> course,
                                             QWidget *parent)
    : TapArea({}, parent), m_container(container), m_course(std::move(course))
{
    setObjectName(QStringLiteral("courseCover"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *stack = new QStackedLayout(this);
    // StackAll keeps every layer visible at once, so their order comes only from the raise calls.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);

    const bool video = m_course->hasVideo();
    if (video) setOnTap([this] { play(); });
    auto *shade = new CourseCoverShade(video);
    if (video) {
        auto *column = new QVBoxLayout(shade);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(new CoursePlayCircle, 0, Qt::AlignHCenter);
        m_preview = new TranslatedLabel(
            AppTextStyle::workSans16pxSemibold(),
            [](const AppLocalizations &texts) { return texts.courseDetailsScreenPreviewCourseButtonLabel(); },
            {.colour = AppTheme::colors().white(), .wordWrap = false, .alignment = Qt::AlignCenter});
        m_preview->setObjectName(QStringLiteral("previewCourse"));
        column->addWidget(m_preview, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    stack->addWidget(shade);
    ImageCache &images = *container.read(imageCacheProvider);
    // Expanding the aspect ratio fills the whole width and crops the overflow; the height passed
    // is kHeight.
    AppImage *backdrop =
        AppImage::network(images, m_course->cover, Qt::KeepAspectRatioByExpanding, std::nullopt, kHeight);
    backdrop->setObjectName(QStringLiteral("courseCoverBackdrop"));
    stack->addWidget(backdrop);
    auto *veil = new CourseCoverVeil;
    stack->addWidget(veil);
    // Keeping the aspect ratio shows the whole picture, with the veiled copy filling the space
    // beside it.
    m_picture = AppImage::network(images, m_course->cover, Qt::KeepAspectRatio, std::nullopt, kHeight);
    m_picture->setObjectName(QStringLiteral("courseCoverImage"));
    stack->addWidget(m_picture);
    // From the bottom: the enlarged copy, its veil, the whole picture, the shade.
    for (QWidget *layer : {static_cast<QWidget *>(backdrop), static_cast<QWidget *>(veil),
                           static_cast<QWidget *>(m_picture)})
        layer->raise();
    stack->setCurrentWidget(shade);
    // The shade goes on top last, so the play circle and the top gradient lie over both pictures.
    shade->raise();
}

// Returns the smaller of the 16:9 height and kViewShare of the view height, but never less than
// kHeight. Integer division truncates: a width of 390 gives 3510 / 16 = 219.
int CourseCoverBackground::heightFor(int width, int viewHeight)
{
    const int sixteenNinths = width * 9 / 16;
    const int share = qRound(viewHeight * kViewShare);
    return std::max(kHeight, std::min(sixteenNinths, share));
}

void CourseCoverBackground::play()
{
    const std::optional<CourseVideoPlayerArgs> intro = courseIntroVideo(*m_course);
    // A course without an intro video does nothing on tap.
    if (!intro)
        return;
    (void)m_container.read(appRouterProvider)->push(QStringLiteral("/course_video_player"), *intro);
}

CourseDetailsSliverAppBar::CourseDetailsSliverAppBar(state::Container &container, const QString &slug,
                                                     QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(slug), m_room(new QWidget), m_pinned(new PinnedCourseBar)
{
    setObjectName(QStringLiteral("courseSliverAppBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // While no cover is shown, this spacer reserves the bar's height above the view.
    m_room->setFixedHeight(kCollapsedHeight);
    m_view = new CourseView(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) -> QWidget * {
            // A null course yields a plain QWidget, which cover() does not cast to a cover, so
            // setValue treats it as having no cover.
            if (!course)
                return new QWidget;
            auto *cover = new CourseCoverBackground(m_container, course);
            // As tall as the page in view asks for from the start.
            if (m_scroll)
                cover->setFixedHeight(CourseCoverBackground::heightFor(m_scroll->viewport()->width(),
                                                                       m_scroll->viewport()->height()));
            return cover;
        },
        // Only the course: the lessons and reviews keep what they show.
        [this] { (void)m_container.notifier(courseDetailsNotifierProvider(m_slug)).getCourseDetails(); });
    m_view->setObjectName(QStringLiteral("appBarCourseView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_room);
    column->addWidget(m_view);

    m_title = new TranslatedLabel(AppTextStyle::workSans16pxSemibold(),
                                  [](const AppLocalizations &texts) { return texts.courseDetailsScreenAppBarTitle(); },
                                  {.wordWrap = false});
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("shareCourse"));
    Accessibility::setToolTip(button, [](const AppLocalizations &texts) { return texts.a11yShareButtonLabel(); });
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(48, 48);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_shareIcon = AppIcon::asset(QStringLiteral("assets/icons/share_outlined.svg"), 24, AppTheme::colors().black());
    // Clicks pass through the icon to the tool button underneath.
    m_shareIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shareLayout = new QHBoxLayout(button);
    shareLayout->setContentsMargins(0, 0, 0, 0);
    shareLayout->addWidget(m_shareIcon, 0, Qt::AlignCenter);
    connect(button, &QToolButton::clicked, this, [this] { share(); });
    m_share = button;
    // Hidden until setValue finds a cover to share.
    m_share->hide();
    // The bar itself gets a transparent background; the white behind it comes from
    // PinnedCourseBar's fade.
    m_bar = new AppAppBar(container, m_title, true, {m_share}, QColor(0, 0, 0, 0));
    m_pinned->setObjectName(QStringLiteral("pinnedAppBar"));
    auto *pinnedLayout = new QVBoxLayout(m_pinned);
    pinnedLayout->setContentsMargins(0, 0, 0, 0);
    pinnedLayout->addWidget(m_bar);
    m_pinned->setFixedHeight(kCollapsedHeight);
    // Until pinned, the bar stands at the top of this piece.
    m_pinned->setParent(this);
    layOutBar();
}

CourseCoverBackground *CourseDetailsSliverAppBar::cover() const
{
    // Returns null for the loading and error views, and for a data page that is not a cover.
    if (m_view->currentView() != AsyncView::Data)
        return nullptr;
    return qobject_cast<CourseCoverBackground *>(m_view->dataWidget());
}

void CourseDetailsSliverAppBar::setValue(const CourseDetailsState::CourseValue &course)
{
    m_view->setValue(course);
    const bool shown = cover() != nullptr;
    // The spacer and the share button swap: the spacer only without a cover, the button only with
    // one.
    m_room->setVisible(!shown);
    m_share->setVisible(shown);
    layOutBar();
}

void CourseDetailsSliverAppBar::pinTo(QScrollArea *scroll)
{
    m_scroll = scroll;
    // Moving the bar onto the viewport keeps it fixed while the content scrolls. Reparenting hides
    // a widget, so it is shown again.
    m_pinned->setParent(scroll->viewport());
    m_pinned->show();
    // The viewport is filtered so that resizes re-run the layout, since the cover's height depends
    // on the viewport size.
    scroll->viewport()->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layOutBar(); });
    layOutBar();
}

bool CourseDetailsSliverAppBar::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layOutBar();
    // Only watches; the event still goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}

void CourseDetailsSliverAppBar::layOutBar()
{
    // The host is this widget before pinTo and the viewport after it.
    QWidget *host = m_pinned->parentWidget();
    if (host == nullptr)
        return;
    m_pinned->setGeometry(0, 0, host->width(), kCollapsedHeight);
    m_pinned->raise();
    CourseCoverBackground *shown = cover();
    if (shown != nullptr && m_scroll)
        shown->setFixedHeight(
            CourseCoverBackground::heightFor(m_scroll->viewport()->width(), m_scroll->viewport()->height()));
    const int expanded = shown != nullptr ? shown->height() : kExpandedHeight;
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    // Without a cover the bar is opaque. With one, collapse is scroll over (cover height −
    // kCollapsedHeight), clamped to [0, 1]. For example, a 300-pixel cover, a 60-pixel bar and 120
    // pixels of scrolling give 0.5. max(1, …) keeps the divisor positive when the cover is no
    // taller than the bar.
    m_collapse = shown == nullptr
                     ? 1.0
                     : std::clamp(qreal(scrolled) / qreal(std::max(1, expanded - kCollapsedHeight)), qreal(0), qreal(1));
    static_cast<PinnedCourseBar *>(m_pinned)->setCollapse(m_collapse);
    // White over the cover, black on white.
    const QColor ink = m_collapse < 0.5 ? AppTheme::colors().white() : AppTheme::colors().black();
    m_bar->backIcon()->icon()->setColor(ink);
    m_shareIcon->setColor(ink);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, ink);
    // The title's colour follows the WindowText role of its palette.
    m_title->setPalette(palette);
}

void CourseDetailsSliverAppBar::share()
{
    const std::shared_ptr<const Course> *course = m_view->value().valueOrNull();
    // Sharing does nothing unless the view holds a non-null course.
    if (course == nullptr || !*course)
        return;
    (void)ShareUtil::shareCourse(this, *course);
}
