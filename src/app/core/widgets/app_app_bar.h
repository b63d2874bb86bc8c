#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QToolButton>
#include <QPointer>
#include <QWidget>

#include "state/container.h"

class AppIcon;

// The back arrow: pops the current route, or goes to "/main" when there is
// nothing to pop. The arrow is mirrored in right-to-left layouts.
class AppBackIcon final : public QToolButton {
    Q_OBJECT

public:
    explicit AppBackIcon(state::Container &container, QWidget *parent = nullptr);
    AppIcon *icon() const { return m_icon; }
    QSize sizeHint() const override { return {48, 48}; }

private:
    AppIcon *m_icon;
};

// A white bar 56 high: the leading back arrow, the title at the start and the
// actions at the end.
class AppAppBar final : public QWidget {
    Q_OBJECT

public:
    // Without showBackButton the bar still shows a back arrow when its page
    // has a page below it on the stack (decided when it is shown), and
    // nothing on the first route.
    AppAppBar(state::Container &container, QWidget *title, bool showBackButton, QList<QWidget *> actions = {},
              std::optional<QColor> backgroundColor = std::nullopt, QWidget *parent = nullptr);

    // The title widget it was made with; may be null.
    QWidget *title() const { return m_title; }
    // The arrow; hidden when there is nothing to go back to.
    AppBackIcon *backIcon() const { return m_back; }
    bool backShown() const { return !m_back->isHidden(); }
    QColor backgroundColor() const { return m_background; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setBackShown(bool shown);
    bool pageBelowExists() const;

    AppBackIcon *m_back = nullptr;
    QPointer<QWidget> m_title;
    QWidget *m_leadingGap = nullptr;
    bool m_alwaysBack = false;
    state::Container *m_container = nullptr;
    QColor m_background;
};
