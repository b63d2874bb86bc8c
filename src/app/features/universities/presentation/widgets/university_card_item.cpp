/*
 * Builds a university card as a single button. It holds a network picture, the name beside its
 * course count, and an explore button that is only for show, all on a soft-shadowed card. Clicking
 * the card is the only way to tap it, because every child is made transparent to the mouse at the
 * end. The size and the height for a width come from the layout, so cards grow when names wrap.
 */
#include "features/universities/presentation/widgets/university_card_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Height of the picture strip, used both as the requested image height and as the widget's fixed
// height.
constexpr int kUniversityCardPictureHeight = 150;

} // namespace

UniversityCardItem::UniversityCardItem(state::Container &container, std::shared_ptr<const University> university,
                                       std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_university(std::move(university))
{
    setObjectName(QStringLiteral("universityCardItem"));
    setText(m_university->name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    // The texts are read once, in the locale the card has when it is built.
    const AppLocalizations &l10n = AppLocalizations::of(locale());

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The picture comes through the shared image cache and fills the strip by expanding while
    // keeping its aspect ratio.
    AppImage *picture = AppImage::network(*container.read(imageCacheProvider), m_university->image,
                                          Qt::KeepAspectRatioByExpanding, std::nullopt, kUniversityCardPictureHeight, content);
    picture->setObjectName(QStringLiteral("universityCardItemPicture"));
    picture->setFixedHeight(kUniversityCardPictureHeight);
    column->addWidget(picture);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *name = appText(AppTextStyle::workSans16pxSemibold(), content);
    name->setText(m_university->name);
    row->addWidget(name, 1);
    m_courses = appText(AppTextStyle::workSans14pxMedium(), content,
                        {.colour = AppTheme::colors().primary(), .wordWrap = false});
    m_courses->setText(l10n.commonNoOfCourses(m_university->coursesCount));
    // The count keeps its width and stays aligned to the top, while the name takes the remaining
    // space and wraps.
    row->addWidget(m_courses, 0, Qt::AlignTop);
    column->addLayout(row);

    // Shown enabled; the card takes its taps.
    m_explore = new AppFilledButton(l10n.universitiesScreenCardExploreCoursesButtonLabel(), [] {}, content);
    m_explore->setObjectName(QStringLiteral("exploreCoursesButton"));
    m_explore->setFocusPolicy(Qt::NoFocus);
    m_explore->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_explore);

    auto *card = new SoftShadowContainer(content, QMargins(12, 12, 12, 12), 12, std::nullopt, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    HoverHighlight::attach(this);
    // This runs last, so every child added above, the explore button included, passes presses on
    // to the card.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString UniversityCardItem::coursesText() const
{
    return m_courses->text();
}

QSize UniversityCardItem::sizeHint() const
{
    return layout()->sizeHint();
}

int UniversityCardItem::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}
