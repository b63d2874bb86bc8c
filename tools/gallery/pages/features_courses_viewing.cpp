// The course viewing screen: the course's cover dimmed under the spinner
// while its video opens (the gallery has no GL display to play on), the two
// cards, the course's name and its numbered lessons; at desktop sizes the
// video and the lessons side by side.

#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "gallery.h"
#include "sample_courses.h"
#include "screen_host.h"

namespace {

const gallery::Registrar courseViewing{
    {QStringLiteral("course_viewing"), [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             true, [](state::Container &c) { return new CourseViewingScreen(c, QStringLiteral("data-structures-101")); },
             {gallery::sampleCourses(code)});
     },
     gallery::Shape::screen,
     {QSize(900, 600), QSize(1920, 1000)}}};

} // namespace
