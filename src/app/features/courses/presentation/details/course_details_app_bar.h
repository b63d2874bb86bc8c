#pragma once

#include "core/widgets/tap_area.h"

#include <memory>

#include <QPointer>
#include <QWidget>

#include "features/courses/presentation/details/course_details_state.h"

namespace state {
class Container;
}
template <class T> class SliverAsyncStateWidget;
class AppAppBar;
class AppIcon;
class QAbstractButton;
class QLabel;
class QScrollArea;

// The course's cover at the head of the details page: the whole picture,
// centred on a band that an enlarged, darkened copy of it fills, so a wide
// window never crops it. With an introduction video it is dimmed, shows a
// play button and "Preview This Course", and a click anywhere on it opens
// the player with the video and its qualities; without one it does not
// react.
class CourseCoverBackground final : public TapArea {
    Q_OBJECT

public:
    // The band's least height, a phone's.
    static constexpr int kHeight = 248;
    // The band grows with a wider page, as high as a 16:9 picture of its
    // width but no more than this share of the height in view.
    static constexpr qreal kViewShare = 0.4;
    static int heightFor(int width, int viewHeight);

    CourseCoverBackground(state::Container &container, std::shared_ptr<const Course> course, QWidget *parent = nullptr);

    bool showsPreview() const { return m_preview != nullptr; }
    // The whole picture.
    class AppImage *picture() const { return m_picture; }
    QLabel *previewLabel() const { return m_preview; }
    // Pushes the player; does nothing without a video.
    void play();

private:
    state::Container &m_container;
    std::shared_ptr<const Course> m_course;
    QLabel *m_preview = nullptr;
    class AppImage *m_picture = nullptr;
};

// The collapsing app bar of the details page: a piece at least 248 high (the
// cover's band) at the top of
// the page's scroll list (the course's loading or error view while there is
// no course; the error's retry reloads the course only), under a bar 56 high
// pinned to the top of the viewport with the back arrow, the title and, for
// a loaded course, the share icon. The bar is see-through over the cover
// and turns white as the cover scrolls away under it.
class CourseDetailsSliverAppBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCollapsedHeight = 56;
    static constexpr int kExpandedHeight = CourseCoverBackground::kHeight;

    using CourseView = SliverAsyncStateWidget<std::shared_ptr<const Course>>;

    CourseDetailsSliverAppBar(state::Container &container, const QString &slug, QWidget *parent = nullptr);

    void setValue(const CourseDetailsState::CourseValue &course);
    // Pins the bar to the scroll area's viewport; call once the page's body
    // is in it.
    void pinTo(QScrollArea *scroll);

    CourseView *courseView() const { return m_view; }
    AppAppBar *bar() const { return m_bar; }
    QAbstractButton *shareButton() const { return m_share; }
    // Null while the course is not shown.
    CourseCoverBackground *cover() const;
    // 0 while the cover is all in view, 1 once it has scrolled under the bar.
    qreal collapse() const { return m_collapse; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void share();
    void layOutBar();

    state::Container &m_container;
    QString m_slug;
    QWidget *m_room;  // keeps the loading and error views clear of the bar
    CourseView *m_view;
    QWidget *m_pinned;
    AppAppBar *m_bar;
    QLabel *m_title;
    QAbstractButton *m_share;
    AppIcon *m_shareIcon;
    QPointer<QScrollArea> m_scroll;
    qreal m_collapse = 0;
};
