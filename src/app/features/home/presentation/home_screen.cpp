#include "features/home/presentation/home_screen.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/home/presentation/explore_courses_provider.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// One course: its name on a bordered white card; the whole card is the
// button, so it also takes the keyboard.
class ExploreCourseRow final : public QAbstractButton {
public:
    ExploreCourseRow(const QString &name, QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("exploreCourseRow"));
        setText(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        QLabel *label = appText(AppTextStyle::workSans16pxRegular(), this);
        label->setText(name);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppColor &colors = AppTheme::colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(card, isDown() ? colors.gray100() : colors.white());
        painter.setPen(QPen(hasFocus() || underMouse() ? colors.primary() : colors.gray300(), 1));
        painter.drawPath(card);
    }
};

} // namespace

HomeScreen::HomeScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("homeScreen"));
    m_title->setText(AppLocalizations::of(locale()).mainScreenBottomNavBarExploreLabel());
    setAppBar(new AppAppBar(container, m_title, false));

    state::Container *c = &container;
    m_courses = new AsyncStateWidget<Page>(
        state::AsyncValue<Page>::loading(), [this](const Page &page) { return buildRows(page); },
        [c] { c->invalidate(exploreCoursesProvider); });
    m_courses->setObjectName(QStringLiteral("exploreCourses"));
    setBody(m_courses, {.top = 8});

    m_page = container.listen(
        exploreCoursesProvider,
        [this](const state::AsyncValue<Page> *, const state::AsyncValue<Page> &value) { m_courses->setValue(value); },
        true);
}

HomeScreen::~HomeScreen()
{
    m_page.reset();
}

QList<QAbstractButton *> HomeScreen::rows() const
{
    QWidget *shown = m_courses->currentWidget();
    if (shown == nullptr || shown != m_courses->dataWidget())
        return {};
    return shown->findChildren<QAbstractButton *>(QStringLiteral("exploreCourseRow"));
}

QWidget *HomeScreen::buildRows(const Page &page)
{
    auto *list = new QWidget;
    QVBoxLayout *column = columnLayout(list);
    column->setSpacing(12);
    if (page.isEmpty()) {
        // As the shared paged list says it, whatever the language.
        QLabel *empty = appText(AppTextStyle::workSans14pxRegular(), list,
                                {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignHCenter});
        empty->setObjectName(QStringLiteral("noCourses"));
        empty->setText(QStringLiteral("No data available"));
        column->addWidget(empty);
    }
    for (const auto &course : page) {
        auto *row = new ExploreCourseRow(course->name, list);
        const QString slug = course->slug;
        connect(row, &QAbstractButton::clicked, this, [this, slug] { open(slug); });
        column->addWidget(row);
    }
    column->addStretch(1);
    return list;
}

void HomeScreen::open(const QString &slug)
{
    // The router's task completes when the details are popped; nothing waits.
    (void)m_container.read(appRouterProvider)->push(QStringLiteral("/course_details"), slug);
}

void HomeScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_title->setText(AppLocalizations::of(locale()).mainScreenBottomNavBarExploreLabel());
}
