#include "features/home/presentation/widgets/home_greeting_section.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/utils/shown_text.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/utils/auth_guard.h"
#include "core/widgets/circle_avatar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/text_line.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/notifications/presentation/widgets/unread_notifications_badge.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

// One line, never wrapped: the salutation and its tab in the text colour,
// then the name in the primary colour, cut with an ellipsis when the line
// is too narrow. It reads from the leading side in either direction.
class GreetingLine final : public QWidget {
public:
    explicit GreetingLine(QWidget *parent) : QWidget(parent), m_font(AppTextStyle::workSans20pxSemibold().font())
    {
        setFont(m_font);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(lineHeight());
    }

    void set(const QString &salutation, const QString &name)
    {
        m_salutation = salutation;
        m_name = name;
        setFixedHeight(lineHeight());
        update();
    }
    QString text() const { return m_salutation + m_name; }

    QSize sizeHint() const override { return {0, lineHeight()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        const QFontMetrics metrics(m_font);
        // Absolute: the painter would otherwise mirror the side once more
        // where the application reads right to left (Qt's Arabic texts make
        // it so).
        const int flags = Qt::AlignVCenter | Qt::AlignAbsolute;
        // The salutation's tab is shown as a word space. It is kept apart
        // from the words: a trailing space does not count in the text's
        // alignment, so it would vanish on the right-to-left side.
        QString shown = tabsAsSpaces(m_salutation);
        qsizetype words = shown.size();
        while (words > 0 && shown.at(words - 1).isSpace())
            --words;
        const int spaces = int(shown.size() - words);
        shown.truncate(words);
        const int salutationWidth = metrics.horizontalAdvance(shown) + spaces * metrics.horizontalAdvance(u' ');
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment leading = rtl ? Qt::AlignRight : Qt::AlignLeft;
        const QString salutation = metrics.elidedText(shown, Qt::ElideRight, width());
        painter.setPen(AppTheme::colors().gray800());
        drawTextLine(painter, rect(), Qt::Alignment(flags) | leading, salutation);
        const int room = width() - salutationWidth;
        if (m_name.isEmpty() || room <= 0)
            return;
        const QRect rest = rtl ? QRect(0, 0, room, height()) : QRect(salutationWidth, 0, room, height());
        painter.setPen(AppTheme::primary());
        drawTextLine(painter, rest, Qt::Alignment(flags) | leading, metrics.elidedText(m_name, Qt::ElideRight, room));
    }

private:
    // The room the line's fonts take (an Arabic salutation or name reaches
    // below the style font's line).
    int lineHeight() const { return measureTextLine(m_font, m_salutation + m_name).pixelHeight(); }

    QFont m_font;
    QString m_salutation;
    QString m_name;
};

namespace {

// The bell as a button: it holds the badge; the navigator marks the
// keyboard's focus on it.
class BellButton final : public QAbstractButton {
public:
    BellButton(state::Container &container, QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("notificationsBell"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto *badge = new UnreadNotificationsBadge(container, this);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(badge->size());
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

HomeGreetingSection::HomeGreetingSection(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_line(new GreetingLine(this)),
      m_motivation(appText(AppTextStyle::workSans14pxRegular(), this,
                           {.colour = AppTheme::colors().gray700(), .wordWrap = false})),
      m_avatar(new CircleAvatar(container.read(imageCacheProvider).get(), 14, this)),
      m_bell(new BellButton(container, this))
{
    setObjectName(QStringLiteral("homeGreetingSection"));
    m_line->setObjectName(QStringLiteral("greeting"));
    m_motivation->setObjectName(QStringLiteral("motivation"));
    m_avatar->setObjectName(QStringLiteral("instructorAvatar"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_line);
    auto *motivationRow = new QHBoxLayout;
    motivationRow->setContentsMargins(0, 0, 0, 0);
    motivationRow->setSpacing(8);
    // The line on one line, the picture right after it.
    motivationRow->addWidget(m_motivation, 0, Qt::AlignVCenter);
    motivationRow->addWidget(m_avatar, 0, Qt::AlignVCenter);
    motivationRow->addStretch(1);
    texts->addLayout(motivationRow);
    row->addLayout(texts, 1);
    row->addWidget(m_bell, 0, Qt::AlignVCenter);

    if (auto *badge = m_bell->findChild<UnreadNotificationsBadge *>())
        connect(badge, &UnreadNotificationsBadge::shownLabelChanged, this, &HomeGreetingSection::retranslate);
    connect(m_bell, &QAbstractButton::clicked, this, [this] {
        (void)AuthGuard::guard(this, m_container, [this] {
            (void)m_container.read(appRouterProvider)->push(QStringLiteral("/notifications"));
        });
    });

    m_session = container.listen(
        sessionNotifierProvider.select([](const SessionState &s) { return s.authData; }),
        [this](const std::optional<AuthData> *, const std::optional<AuthData> &next) { apply(next); }, true);
}

QString HomeGreetingSection::greeting() const
{
    return m_line->text();
}

QString HomeGreetingSection::motivation() const
{
    return m_motivation->text();
}

void HomeGreetingSection::apply(const std::optional<AuthData> &authData)
{
    m_authData = authData;
    const InstructorInfo *platform = authData ? externalPlatformOf(authData->user) : nullptr;
    m_avatar->setVisible(platform != nullptr);
    m_avatar->setUrl(platform != nullptr ? platform->image : QString());
    retranslate();
}

void HomeGreetingSection::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_line->set(texts.homeScreenGreetingSectionLabel() + u'\t', m_authData ? m_authData->user.name : QString());
    m_motivation->setText(texts.homeScreenGreetingSectionMotivationLabel());
    m_bell->setToolTip(texts.notificationsScreenAppBarTitle());
    // The name says the unread count the badge shows.
    const auto *badge = m_bell->findChild<UnreadNotificationsBadge *>();
    const QString unread = badge != nullptr ? badge->shownLabel() : QString();
    m_bell->setAccessibleName(unread.isEmpty()
                                  ? texts.notificationsScreenAppBarTitle()
                                  : texts.a11yNotificationsUnreadNamed(texts.notificationsScreenAppBarTitle(), unread));
}

void HomeGreetingSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
