#pragma once

#include <QList>

#include "core/widgets/screen_frame.h"
#include "features/universities/models/education_stages_args.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;

// The stage numbers of a college under its name; a stage opens the courses
// of that university, college and stage. Kept for the run: coming back
// shows them at once.
class EducationStagesScreen : public ScreenFrame {
    Q_OBJECT

public:
    EducationStagesScreen(state::Container &container, const EducationStagesArgs &args, QWidget *parent = nullptr);
    ~EducationStagesScreen() override;

    const EducationStagesArgs &args() const { return m_args; }
    AsyncStateWidget<QList<qint64>> *stagesView() const { return m_stages; }

private:
    QWidget *buildStages(const QList<qint64> &stages);
    void open(qint64 stage);

    state::Container &m_container;
    EducationStagesArgs m_args;
    AsyncStateWidget<QList<qint64>> *m_stages;
    state::Subscription m_subscription;
};
