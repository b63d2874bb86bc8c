// What features/home shows so far: the Explore tab's course list.

#include "features/home/presentation/home_screen.h"
#include "gallery.h"
#include "sample_courses.h"
#include "screen_host.h"

namespace {

const gallery::Registrar explore{{QStringLiteral("home_explore"), [](state::Container &, const QString &code) {
                                      return new gallery::ScreenHost(
                                          false, [](state::Container &c) { return new HomeScreen(c); },
                                          {gallery::sampleCourses(code)});
                                  }}};

} // namespace
