/*
 * Builds a My Courses card as a button whose layout holds a shadowed row. The row has a rounded
 * cover, the name and instructor, and then either a progress bar with a percentage or a Start
 * course label, chosen once from the course's progress. MyCourseCover loads its picture through a
 * hidden network image and paints it itself. It clips the picture to a path with two rounded
 * corners on the reading-start side and repaints when the image arrives. The card's size,
 * including its height for a given width, comes from its layout, and its texts are refilled on
 * each locale change.
 */
#include "features/courses/presentation/my_courses/my_course_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/mirrored_margins.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"
#include "features/courses/presentation/widgets/custom_progress_bar.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// One radius serves the cover's corners, the shadow container and the hover highlight, so the
// three outlines line up.
constexpr qreal kCoverRadius = 12;
constexpr qreal kBarWidth = 140;

} // namespace

MyCourseCover::MyCourseCover(state::Container &container, const QString &url, QSize size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("myCourseCover"));
    setFixedSize(size);
    // The image only loads here; this widget paints it with its corners.
    m_image = AppImage::network(*container.read(imageCacheProvider), url, Qt::KeepAspectRatioByExpanding, size.width(),
                                size.height(), this);
    m_image->hide();
    // Each new image repaints the cover. qOverload picks the update() that takes no arguments.
    connect(m_image, &AppImage::imageChanged, this, qOverload<>(&QWidget::update));
}

void MyCourseCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    const qreal r = kCoverRadius;
    QPainterPath path;
    // Left to right, the path runs down the straight right edge and then arcs at bottom-left and
    // top-left. Each arc sits in a 2r square at its corner. Angles are in degrees
    // counter-clockwise from three o'clock, and a sweep of -90 turns clockwise: for example, 270
    // to 180 runs from the bottom point to the left point.
    if (roundsLeftCorners()) {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.right(), box.bottom());
        path.lineTo(box.left() + r, box.bottom());
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
        path.lineTo(box.left(), box.top() + r);
        path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    } else {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right() - r, box.top());
        path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - r);
        path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(box.left(), box.bottom());
    }
    path.closeSubpath();
    painter.setClipPath(path);
    // The gray fill is clipped like the picture and is what shows while no image has arrived.
    painter.fillRect(rect(), AppTheme::colors().gray100());
    const QImage &image = m_image->image();
    if (image.isNull())
        return;
    // The image is scaled to cover the box and then centred, so the overflow is cut evenly on both
    // sides. For example, a 200x100 image in the 110x96 cover becomes 192x96 and starts at x =
    // (110 - 192) / 2 = -41.
    const QSize scaled = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), image);
}

MyCourseCard::MyCourseCard(state::Container &container, std::shared_ptr<const Course> course,
                           std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_course(std::move(course))
{
    setObjectName(QStringLiteral("myCourseCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The course name as button text gives the card an accessible name. The card's paintEvent is
    // empty, so this text is never drawn.
    setText(m_course->name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // onTap may be empty. Calling an empty std::function would throw, so it is checked first.
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });

    const AppColor &colors = AppTheme::colors();
    auto *content = new QWidget;
    // The row follows the reading direction, so the cover leads in both.
    auto *row = new QHBoxLayout(content);
    // Only the text side gets an inset. The cover runs to the card's edge, so its rounded corners
    // meet the card's own.
    MirroredMargins::apply(row, QMargins(0, 0, 12, 0));
    row->setSpacing(12);
    m_cover = new MyCourseCover(container, m_course->cover, QSize(110, 96), content);
    row->addWidget(m_cover);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(4);
    auto *name = new ElidedText(AppTextStyle::workSans14pxBold(), 2, content);
    name->setObjectName(QStringLiteral("myCourseName"));
    name->setText(m_course->name);
    // The name may be cut after two lines, so the whole name goes to the card's tool tip.
    name->showWholeAsToolTipOf(this);
    column->addWidget(name);
    auto *instructor = new ElidedText(AppTextStyle::workSans12pxRegular(), 1, content, colors.gray700());
    instructor->setText(m_course->instructor.name);
    column->addWidget(instructor);
    column->addStretch(1);

    // progress is a percentage. For example, 45 becomes 0.45 for the bar, while the completion
    // label gets the raw 45.
    const double fraction = m_course->progress / 100.0;
    // Not a number compares false, so it starts the course too.
    if (fraction > 0) {
        m_bar = new CustomProgressBar(fraction, 6, colors.gray200(), colors.primary(), 3, kBarWidth, content);
        column->addWidget(m_bar);
        m_completion = appText(AppTextStyle::workSans12pxRegular(), content,
                               {.colour = colors.primary(), .wordWrap = false});
        m_completion->setObjectName(QStringLiteral("myCourseCompletion"));
        column->addWidget(m_completion);
    } else {
        m_start = new AppTextButton(QString(), onTap, AppTextStyle::workSans14pxMedium().withColor(colors.primary()),
                                    content);
        m_start->setObjectName(QStringLiteral("myCourseStart"));
        // The tap belongs to the card.
        m_start->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_start->setFocusPolicy(Qt::NoFocus);
        // AlignLeading keeps the label at the reading-start side instead of stretching it across
        // the column.
        column->addWidget(m_start, 0, Qt::AlignLeading);
    }
    row->addLayout(column, 1);

    // The shadowed container wraps all the content with no padding, rounded like the cover.
    auto *card = new SoftShadowContainer(content, QMargins(0, 0, 0, 0), kCoverRadius, std::nullopt, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    HoverHighlight::attach(this, {.radius = kCoverRadius});
    // No locale change event arrives at construction, so the completion or start text is filled
    // here.
    retranslate();
}

void MyCourseCard::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    // Each card has only one of these two, decided by progress in the constructor.
    if (m_completion)
        m_completion->setText(texts.myCoursesScreenCourseCompletionPercentage(m_course->progress));
    if (m_start)
        m_start->setText(texts.myCoursesScreenItemStartCourseButtonLabel());
}

void MyCourseCard::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

QSize MyCourseCard::sizeHint() const
{
    // Both the size hint and the height for width come from the layout, so the shadow container
    // and its content decide the card's size.
    return layout()->sizeHint();
}

int MyCourseCard::heightForWidth(int width) const
{
    // totalHeightForWidth includes the layout's margins. It lets a card grow taller in a narrow
    // column when the name takes its second line.
    return layout()->totalHeightForWidth(width);
}
