#pragma once

#include <functional>

#include <QWidget>

#include "state/providers.h"

namespace state {
class Container;
}

// What fills the five tabs of the main screen. Each factory makes its page
// (parented by the caller); a tab whose own screen is not built yet gets a
// TabPlaceholderPage. Features swap their factory in here, the main screen
// does not change.
struct MainTabPages {
    using Make = std::function<QWidget *(state::Container &)>;
    Make home;
    Make search;
    Make myCourses;
    Make wishlist;
    Make profile;

    static MainTabPages defaults();
};

extern const state::Provider<MainTabPages> mainTabPagesProvider;

// A page with nothing in it yet but its tab's title.
class TabPlaceholderPage : public QWidget {
    Q_OBJECT

public:
    // `title` gives the title in the language of the locale passed.
    explicit TabPlaceholderPage(std::function<QString(const QLocale &)> title, QWidget *parent = nullptr);

    QString title() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::function<QString(const QLocale &)> m_titleOf;
    class QLabel *m_title;
};
