#include "features/profile/presentation/profile_user_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/app_text.h"

namespace {

QLabel *singleLineText(const TextStyle &style, const QColor &colour, QWidget *parent) {
    QLabel *label = appText(style, parent, {.colour = colour, .wordWrap = false});
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

UserCardAvatar::UserCardAvatar(ImageCache *cache, QWidget *parent) : QWidget(parent), m_cache(cache) {
    setFixedSize(2 * kRadius, 2 * kRadius);
}

void UserCardAvatar::setUrl(const QString &url) {
    if (url == m_url) return;
    m_url = url;
    m_image = QImage();
    const int generation = ++m_generation;
    update();
    if (url.isEmpty() || m_cache.isNull()) return;
    m_cache->fetch(QUrl(url), this, [this, generation](const QByteArray &bytes) {
        if (generation != m_generation) return;
        QImage decoded;
        if (bytes.isEmpty() || !decoded.loadFromData(bytes)) return;
        m_image = std::move(decoded);
        update();
    });
}

void UserCardAvatar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * kRadius, 2 * kRadius);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.fillPath(clip, AppTheme::colors().gray200());
    if (m_image.isNull()) return;
    // Covers the circle, centred, as a photo avatar does.
    const QSizeF source = m_image.size();
    const qreal scale = qMax(circle.width() / source.width(), circle.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(circle.center().x() - drawn.width() / 2, circle.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.setClipPath(clip);
    painter.drawImage(target, m_image);
}

ProfileUserCard::ProfileUserCard(ImageCache *cache, QWidget *parent) : QWidget(parent) {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_avatar = new UserCardAvatar(cache, content);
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

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SoftShadowContainer(content, QMargins(16, 12, 16, 12), 5, std::nullopt, this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
