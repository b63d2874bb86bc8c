#include "core/routes/window_title.h"

#include <QEvent>
#include <QLabel>

#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/screen_frame.h"
#include "generated/l10n/app_localizations.h"

WindowTitle::WindowTitle(Navigator *navigator, QWidget *root)
    : QObject(root), m_navigator(navigator), m_root(root) {
    connect(navigator, &Navigator::pagesChanged, this, &WindowTitle::update);
    root->installEventFilter(this);
    update();
}

QString WindowTitle::pageName(const QWidget *page) {
    if (page == nullptr) return {};
    if (!page->windowTitle().isEmpty()) return page->windowTitle();
    const auto *frame = qobject_cast<const ScreenFrame *>(page);
    if (frame == nullptr || frame->appBar() == nullptr || frame->appBar()->title() == nullptr) return {};
    const QWidget *title = frame->appBar()->title();
    const auto *label = qobject_cast<const QLabel *>(title);
    if (label == nullptr) label = title->findChild<QLabel *>();
    return label != nullptr ? label->text().trimmed() : QString();
}

QString WindowTitle::titleFor(const QString &name) {
    const QString app = AppLocalizations::current().splashScreenAppNameLabel();
    return name.isEmpty() ? app : name + QStringLiteral(" \u2013 ") + app;
}

void WindowTitle::update() {
    if (m_navigator.isNull() || m_root.isNull()) return;
    // An overlay leaves the name to the page under it; so does a page
    // without a name of its own (a video on a page of its own), which shows
    // what the page it was opened from offered.
    QWidget *shown = nullptr;
    QString name;
    for (int i = m_navigator->pageCount() - 1; i >= 0 && name.isEmpty(); --i) {
        QWidget *page = m_navigator->pageAt(i);
        if (page == nullptr || qobject_cast<OverlayPage *>(page) != nullptr) continue;
        if (shown == nullptr) shown = page;
        name = pageName(page);
    }
    follow(shown);
    m_root->window()->setWindowTitle(titleFor(name));
}

void WindowTitle::follow(QWidget *page) {
    if (m_followed == page) return;
    disconnect(m_renamed);
    m_followed = page;
    if (page != nullptr) m_renamed = connect(page, &QWidget::windowTitleChanged, this, &WindowTitle::update);
}

bool WindowTitle::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_root && (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)) {
        // After the page's own texts have followed the language.
        QMetaObject::invokeMethod(this, &WindowTitle::update, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
