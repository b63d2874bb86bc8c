/*
 * Makes a whole row one focusable button. The content sits in a soft-shadowed card, the children
 * let presses through, and the layout sets the size.
 */
#include "features/universities/presentation/widgets/shadow_tap_row.h"

#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/hover_highlight.h"
#include "core/widgets/soft_shadow_container.h"

ShadowTapRow::ShadowTapRow(QWidget *content, std::function<void()> onTap, QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An empty handler is allowed, and a click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto *card = new SoftShadowContainer(content, QMargins(16, 14, 16, 14), 12, std::nullopt, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // This runs after the card is added, so both the content and the card pass presses to the
    // button.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The soft shadow alone hardly shows on the page: an edge marks the tile.
    HoverHighlight::attach(this, {.radius = 12, .edge = AppTheme::colors().gray300()});
}

QSize ShadowTapRow::sizeHint() const
{
    return layout()->sizeHint();
}

// The height follows the content at the given width, so wrapped text makes the row taller.
int ShadowTapRow::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}
