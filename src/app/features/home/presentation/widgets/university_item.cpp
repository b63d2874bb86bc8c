/*
 * Presents a university as one button. The QAbstractButton paints nothing itself; its
 * SoftShadowContainer child draws the card, with the round picture, the name clipped to two lines
 * and the course count. Every child ignores the mouse, so each click reaches the button and runs
 * onTap. sizeHint keeps the fixed width and takes its height from the layout.
 */
#include "features/home/presentation/widgets/university_item.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr int kUniversityItemWidth = 140;
constexpr int kUniversityAvatar = 56;

} // namespace

UniversityItem::UniversityItem(state::Container &container, std::shared_ptr<const University> university,
                               std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_university(std::move(university))
{
    setObjectName(QStringLiteral("universityItem"));
    // The button's own text is the name, although paintEvent draws nothing with it.
    setText(m_university->name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedWidth(kUniversityItemWidth);
    // As tall as the strip's row: a tile of a fixed height would be centred
    // in it, and a name of one line makes a shorter tile than one of two, so
    // that tile would sit lower than the others.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // A null onTap is skipped, so a click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    AppImage *avatar = AppImage::network(*container.read(imageCacheProvider), m_university->image,
                                         Qt::KeepAspectRatioByExpanding, kUniversityAvatar, kUniversityAvatar, content);
    avatar->setObjectName(QStringLiteral("universityItemAvatar"));
    avatar->setFixedSize(kUniversityAvatar, kUniversityAvatar);
    // The mask cuts the 56 px square picture to a circle.
    avatar->setMask(QRegion(0, 0, kUniversityAvatar, kUniversityAvatar, QRegion::Ellipse));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    // Long names are cut at two lines, and the whole name shows as the tooltip of the button.
    auto *name = new ElidedText(AppTextStyle::workSans14pxMedium(), 2, content);
    name->setObjectName(QStringLiteral("universityItemName"));
    name->setText(m_university->name);
    name->showWholeAsToolTipOf(this);
    column->addWidget(name);
    m_courses = appText(AppTextStyle::workSans12pxRegular(), content,
                        {.colour = AppTheme::colors().gray700(), .wordWrap = false, .alignment = Qt::AlignHCenter});
    m_courses->setText(AppLocalizations::of(locale()).commonNoOfCourses(m_university->coursesCount));
    column->addWidget(m_courses);
    // When the tile is taller than its content, the stretch keeps the content at the top.
    column->addStretch(1);

    auto *card = new SoftShadowContainer(content, QMargins(10, 12, 10, 12), 12, std::nullopt, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    HoverHighlight::attach(this);
    // This runs after every child is built, including any widget HoverHighlight::attach added, so
    // no child takes a press from the button.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString UniversityItem::coursesText() const
{
    return m_courses->text();
}

QSize UniversityItem::sizeHint() const
{
    // The width is always 140 px, and the height is what the card's content asks for.
    return QSize(kUniversityItemWidth, layout()->sizeHint().height());
}
