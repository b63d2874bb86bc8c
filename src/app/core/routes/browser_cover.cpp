/*
 * hideBrowserWhileCovered attaches a watcher parented to the browser widget, so it lives as long
 * as that widget. The watcher checks the cover again whenever the browser is enabled or disabled,
 * is shown, or its navigator's pages change. It hides the native window while the browser is
 * covered, and shows it again only when it was the one that hid it.
 */
#include "core/routes/browser_cover.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "core/routes/navigator.h"
#include "core/widgets/accessibility.h"

namespace {

class BrowserCoverWatch final : public QObject {
public:
    BrowserCoverWatch(QWidget *browser, QWidget *window) : QObject(browser), m_browser(browser), m_window(window) {
        browser->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_browser) {
            // A whole-window overlay disables what it covers.
            if (event->type() == QEvent::EnabledChange || event->type() == QEvent::Show) follow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() {
        if (m_browser.isNull() || m_window.isNull()) return;
        // The navigator is looked up on each pass until found, since Navigator::of can return none
        // at first; once found, page changes run follow() again.
        if (m_navigator.isNull()) {
            m_navigator = Navigator::of(m_browser);
            if (!m_navigator.isNull()) connect(m_navigator, &Navigator::pagesChanged, this, &BrowserCoverWatch::follow);
        }
        const bool covered = !m_browser->isEnabled() || Accessibility::coveredByModal(m_browser);
        // Only a window that shows is hidden and shown again here: the page
        // under another page hides with its page.
        if (covered && m_window->isVisible()) {
            m_window->hide();
            m_hidden = true;
        } else if (!covered && m_hidden) {
            m_hidden = false;
            // A browser that is hidden itself leaves its window hidden, though m_hidden is cleared
            // all the same.
            if (m_browser->isVisible()) m_window->show();
        }
    }

    QPointer<QWidget> m_browser;
    QPointer<QWidget> m_window;
    QPointer<Navigator> m_navigator;
    bool m_hidden = false;
};

} // namespace

void hideBrowserWhileCovered(QWidget *browser, QWidget *window) {
    if (browser == nullptr || window == nullptr) return;
    new BrowserCoverWatch(browser, window);
}
