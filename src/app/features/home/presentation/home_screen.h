#pragma once

#include <QList>

#include "core/widgets/screen_frame.h"
#include "features/home/models/home_layout.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class QLabel;

// The Explore tab, until the whole home with its greeting exists: one view
// per section of the server's list, in its order. Loading, and a failure of
// the list with its retry, fill the tab; a failing section shows its own
// error and spares the rest.
class HomeScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using Sections = QList<HomeLayout>;

    explicit HomeScreen(state::Container &container, QWidget *parent = nullptr);
    ~HomeScreen() override;

    AsyncStateWidget<Sections> *sectionsView() const { return m_sections; }
    // The section views shown, in the list's order; empty while none are.
    QList<QWidget *> sectionViews() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildSections(const Sections &sections);

    state::Container &m_container;
    QLabel *m_title;
    AsyncStateWidget<Sections> *m_sections;
    state::Subscription m_list;
};
