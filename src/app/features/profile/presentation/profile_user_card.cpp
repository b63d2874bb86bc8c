/*
 * Builds the signed-in user's card: a round avatar beside a column holding the name above the
 * e-mail, all wrapped in a soft-shadowed container. setUser fills the three parts, and name() and
 * email() read the labels back. Both text lines are aligned to the layout's start edge when the
 * card is built and again on every layout direction change, so a mirrored layout moves both lines
 * to the right.
 */
#include "features/profile/presentation/profile_user_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/circle_avatar.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/app_text.h"

namespace {

// The Ignored horizontal policy lets the layout make these labels narrower than their text.
// Without wrapping, a long name or address is then cut at the card's edge instead of widening the
// card and the row it sits in.
QLabel *singleLineText(const TextStyle &style, const QColor &colour, QWidget *parent) {
    QLabel *label = appText(style, parent, {.colour = colour, .wordWrap = false});
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

ProfileUserCard::ProfileUserCard(ImageCache *cache, QWidget *parent) : QWidget(parent) {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_avatar = new CircleAvatar(cache, 28, content);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_name = singleLineText(AppTextStyle::workSans16pxSemibold(), AppTheme::colors().gray800(), content);
    m_name->setObjectName(QStringLiteral("name"));
    m_email = singleLineText(AppTextStyle::workSans12pxRegular(), AppTheme::colors().gray700(), content);
    m_email->setObjectName(QStringLiteral("email"));
    texts->addStretch(1);
    texts->addWidget(m_name);
    texts->addWidget(m_email);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    // The card takes all the width it is given but keeps its content's height (Expanding, Fixed).
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SoftShadowContainer(content, QMargins(16, 12, 16, 12), 5, std::nullopt, this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sets the start edge once now; changeEvent keeps it in step with later direction changes.
    alignTexts();
}

void ProfileUserCard::alignTexts() {
    // At the start edge of the layout, not of the text's own direction: an
    // e-mail address in Arabic stands under the name.
    const Qt::Alignment start =
        Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    m_name->setAlignment(start);
    m_email->setAlignment(start);
}

void ProfileUserCard::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) alignTexts();
}

// Nothing is cached, so name() and email() return exactly what was set here.
void ProfileUserCard::setUser(const User &user) {
    m_name->setText(user.name);
    m_email->setText(user.email);
    m_avatar->setUrl(user.image);
}

QString ProfileUserCard::name() const {
    return m_name->text();
}

QString ProfileUserCard::email() const {
    return m_email->text();
}
