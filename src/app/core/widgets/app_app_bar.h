#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QToolButton>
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
    // Without showBackButton the bar still shows a back arrow when the
    // current route can be popped, and nothing on the first route.
    AppAppBar(state::Container &container, QWidget *title, bool showBackButton, QList<QWidget *> actions = {},
              std::optional<QColor> backgroundColor = std::nullopt, QWidget *parent = nullptr);

    AppBackIcon *backIcon() const { return m_back; }
    QColor backgroundColor() const { return m_background; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppBackIcon *m_back = nullptr;
    QColor m_background;
};
