/*
 * Exercises the universities, colleges and education stages screens as shown widgets over a
 * fixture server, through a harness whose clock is a fake, so the search debounce only moves when
 * a test advances it. Tests show a screen and wait for the server log or the widget tree to reach
 * a state. They then check query strings, routes pushed on the harness router with their
 * arguments, localized texts and the grid's columns. The container keeps colleges and stages for
 * the whole run, so a later screen for the same ids sends no request. Tests rely on that or pick
 * fresh ids to avoid it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/models/category_courses_args.h"
#include "features/universities/models/education_stages_args.h"
#include "features/universities/presentation/colleges_screen.h"
#include "features/universities/presentation/education_stages_screen.h"
#include "features/universities/presentation/universities_notifiers.h"
#include "features/universities/presentation/universities_screen.h"
#include "features/universities/presentation/widgets/university_card_item.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

using namespace std::chrono_literals;

class UniversitiesScreensTest : public ::testing::Test {
protected:
    // English is loaded for every test because some tests switch the app's strings to Arabic.
    UniversitiesScreensTest() { AppLocalizations::load(QStringLiteral("en")); }

    // Query strings of every request the server received, in arrival order.
    std::vector<std::string> queries() const
    {
        std::vector<std::string> all;
        for (const auto &request : server.requests())
            all.push_back(request.query);
        return all;
    }

    Server server;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    // The fake clock replaces the container's clock provider, so the screens' timers fire only
    // when clock->advance() is called.
    api_test::Harness h{server, api_test::Harness::patient(), {state::clockProvider.overrideWithValue(clock)}};
};

// The search text goes out with every page, the empty one first; a card,
// its button included, opens the university's colleges.
TEST_F(UniversitiesScreensTest, SearchesByTheTypedTextOnEveryPage)
{
    // The handler echoes the requested page as current_page, defaulting to 1, and always reports
    // last_page 2. Page 2 is therefore the last one.
    server.on("GET", "/api/v1/home/section-data/3", [](const norvelanta::fixture::Request &request) {
        const std::string page = request.queryValue("page").value_or("1");
        return Reply::json(R"({"data":[{"id":9,"name":"Cairo","image":"https://u/9.png","courses_count":12}],
                               "meta":{"current_page":)" + page + R"(,"last_page":2,"per_page":1,"total":2}})");
    });
    UniversitiesScreen screen(h.container, 3);
    screen.resize(420, 700);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 1; }));
    EXPECT_EQ(server.requests()[0].path, "/api/v1/home/section-data/3");
    EXPECT_EQ(queries()[0], "page=1&search=");

    // The short list asks for its second page as it fills the screen, or
    // here: either way it goes out once.
    auto &notifier = h.container.notifier(universitiesNotifierProvider(3));
    // Waits for the first page, asks for more, and then waits until the more state is data and
    // reports no further pages. The query checks after each call show that page 2 goes out exactly
    // once, whether the list or this call asked first.
    const auto secondPage = [&] {
        EXPECT_TRUE(waitUntil([&] { return h.container.read(universitiesNotifierProvider(3)).data.isData(); }));
        (void)notifier.loadMoreData();
        EXPECT_TRUE(waitUntil([&] {
            const auto now = h.container.read(universitiesNotifierProvider(3));
            return now.more.isData() && now.more.valueOrNull()->hasNoMore();
        }));
    };
    secondPage();
    ASSERT_EQ(queries(), (std::vector<std::string>{"page=1&search=", "page=2&search="}));

    auto *list = static_cast<PaginatedListWidget<std::shared_ptr<const University>> *>(screen.list());
    // Typing starts the search debounce. At 499 ms the count is still the two earlier requests.
    // The 500th millisecond sends page 1 with search=Cai.
    QTest::keyClicks(list->searchField(), QStringLiteral("Cai"));
    clock->advance(499ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 2u);
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 3; }));
    EXPECT_EQ(queries()[2], "page=1&search=Cai");
    // A new search starts again from page 1, and its second page carries the same search text.
    secondPage();
    EXPECT_EQ(queries(), (std::vector<std::string>{"page=1&search=", "page=2&search=", "page=1&search=Cai",
                                                   "page=2&search=Cai"}));

    ASSERT_TRUE(waitUntil([&] { return !list->shownItems().isEmpty(); }));
    auto *card = screen.findChild<UniversityCardItem *>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->coursesText(), "12 courses");
    // The button lets its clicks through to the card under it.
    QWidget *explore = card->exploreButton();
    // The click is delivered to the card at the point where its explore button sits, mapped into
    // card coordinates. It yields exactly one push to /colleges carrying the card's id 9 and name
    // Cairo.
    QTest::mouseClick(card, Qt::LeftButton, {}, explore->mapTo(card, explore->rect().center()));
    const auto pushed = h.router->pushes();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].target, "/colleges");
    const auto *args = pushed[0].valueAs<CollegesScreenArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->universityId, 9);
    EXPECT_EQ(args->universityName, "Cairo");
}

TEST_F(UniversitiesScreensTest, CollegesListTheirCoursesAndOpenTheirStages)
{
    server.reply("GET", "/api/v1/colleges", Reply::json(R"({"data":[{"id":901,"name":"Engineering"}]})"));
    {
        // The inner scope destroys the screen after the click. The router's recorded push is then
        // checked after the screen is gone.
        CollegesScreen screen(h.container, {9, QStringLiteral("Cairo")});
        screen.resize(420, 700);
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return screen.findChild<QAbstractButton *>(QStringLiteral("collegeRow")) != nullptr; }));
        // The colleges list shows no search bar, and a reply without courses_count shows 0
        // courses.
        EXPECT_FALSE(screen.list()->searchBar()->isVisible());
        EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("collegeCourses"))->text(), "0 courses");
        QTest::mouseClick(screen.findChild<QAbstractButton *>(QStringLiteral("collegeRow")), Qt::LeftButton);
    }
    EXPECT_EQ(server.requests()[0].query, "page=1&universitie_id[0]=9");
    const auto pushed = h.router->pushes();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].target, "/education_stages");
    const auto *args = pushed[0].valueAs<EducationStagesArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->universityId, 9);
    EXPECT_EQ(args->universityName, "Cairo");
    EXPECT_EQ(args->collegeId, 901);
    EXPECT_EQ(args->collegeName, "Engineering");

    // Kept for the run: the same university again asks nothing.
    CollegesScreen again(h.container, {9, QStringLiteral("Cairo")});
    again.show();
    // A single round of events is enough here, with no waiting, because the colleges kept from the
    // first screen are shown at once.
    QCoreApplication::processEvents();
    EXPECT_NE(again.findChild<QAbstractButton *>(QStringLiteral("collegeRow")), nullptr);
    EXPECT_EQ(server.requestCount(), 1u);
}

// A college's count reads as a count in the interface's language.
TEST_F(UniversitiesScreensTest, CollegeCountsTakeTheLanguagesPluralForms)
{
    server.reply("GET", "/api/v1/colleges",
                 Reply::json(R"({"data":[{"id":901,"name":"A","courses_count":1},{"id":902,"name":"B","courses_count":11}]})"));
    struct Case {
        const char *language;
        qint64 university; // one each: the colleges are kept for the run
        QStringList texts;
    };
    // The expected texts for counts 1 and 11 differ by language, so each language picks its own
    // plural form from the same reply.
    const Case cases[] = {{"en", 9, {"1 course", "11 courses"}}, {"ar", 10, {"كورس واحد", "11 كورسًا"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        AppLocalizations::load(QString::fromLatin1(c.language));
        // Both the app's strings and the process-wide default QLocale are switched for the case.
        // The default locale is set back to English after the loop.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));
        CollegesScreen screen(h.container, {c.university, QStringLiteral("Cairo")});
        screen.resize(420, 700);
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return screen.findChildren<QLabel *>(QStringLiteral("collegeCourses")).size() == 2; }));
        QStringList texts;
        for (QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("collegeCourses")))
            texts << label->text();
        EXPECT_EQ(texts, c.texts);
    }
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

// Stages show in the server's order and open that stage's courses; the same
// college again shows them without a request.
TEST_F(UniversitiesScreensTest, StagesOpenTheirCoursesAndReopenWithoutARequest)
{
    server.reply("GET", "/api/v1/colleges/education-stage/901", Reply::json(R"({"data":[1,2,4]})"));
    server.reply("GET", "/api/v1/colleges/education-stage/902", Reply::json(R"({"data":[]})"));
    // Fields in order are university id and name, then college id and name. The names A and B come
    // back in the pushed title.
    const EducationStagesArgs engineering{9, QStringLiteral("A"), 901, QStringLiteral("B")};
    {
        EducationStagesScreen screen(h.container, engineering);
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return screen.stagesView()->currentView() == AsyncView::Data; }));
        const auto rows = screen.findChildren<QAbstractButton *>(QStringLiteral("stageRow"));
        QStringList texts;
        for (QAbstractButton *row : rows)
            texts << row->text();
        EXPECT_EQ(texts, (QStringList{"Stage 1", "Stage 2", "Stage 4"}));
        // Clicking the second row, Stage 2, pushes the courses route. Its title joins university,
        // college and stage with " - ". Each id list holds a single element, and layoutId and
        // categoryId stay unset.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
    }
    const auto pushed = h.router->pushes();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].target, "/category_courses");
    const auto *args = pushed[0].valueAs<CategoryCoursesArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->title, "A - B - Stage 2");
    EXPECT_EQ(args->universities, std::optional<QList<qint64>>(QList<qint64>{9}));
    EXPECT_EQ(args->colleges, std::optional<QList<qint64>>(QList<qint64>{901}));
    EXPECT_EQ(args->educationStages, std::optional<QList<qint64>>(QList<qint64>{2}));
    EXPECT_EQ(args->layoutId, std::nullopt);
    EXPECT_EQ(args->categoryId, std::nullopt);

    // Checked right after construction, without waiting or showing: the stages kept for college
    // 901 put the view straight into Data, and the request count stays at 1.
    EducationStagesScreen again(h.container, engineering);
    EXPECT_EQ(again.stagesView()->currentView(), AsyncView::Data);
    EXPECT_EQ(server.requestCount(), 1u);

    // An empty stage list still reaches the Data view, showing the noStages label instead of rows.
    EducationStagesScreen empty(h.container, {9, QStringLiteral("A"), 902, QStringLiteral("C")});
    ASSERT_TRUE(waitUntil([&] { return empty.stagesView()->currentView() == AsyncView::Data; }));
    ASSERT_NE(empty.findChild<QLabel *>(QStringLiteral("noStages")), nullptr);
    EXPECT_EQ(empty.findChild<QLabel *>(QStringLiteral("noStages"))->text(), "No stages found");
}

// In Arabic the stages and the empty list read in Arabic, as the screens'
// other texts do.
TEST_F(UniversitiesScreensTest, StagesReadInArabic)
{
    AppLocalizations::load(QStringLiteral("ar"));
    server.reply("GET", "/api/v1/colleges/education-stage/901", Reply::json(R"({"data":[1,2]})"));
    server.reply("GET", "/api/v1/colleges/education-stage/902", Reply::json(R"({"data":[]})"));
    EducationStagesScreen screen(h.container, {9, QStringLiteral("A"), 901, QStringLiteral("B")});
    screen.setLocale(QLocale(QLocale::Arabic));
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.stagesView()->currentView() == AsyncView::Data; }));
    QStringList texts;
    for (QAbstractButton *row : screen.findChildren<QAbstractButton *>(QStringLiteral("stageRow")))
        texts << row->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("المرحلة 1"), QStringLiteral("المرحلة 2")}));

    EducationStagesScreen empty(h.container, {9, QStringLiteral("A"), 902, QStringLiteral("C")});
    empty.setLocale(QLocale(QLocale::Arabic));
    ASSERT_TRUE(waitUntil([&] { return empty.stagesView()->currentView() == AsyncView::Data; }));
    ASSERT_NE(empty.findChild<QLabel *>(QStringLiteral("noStages")), nullptr);
    EXPECT_EQ(empty.findChild<QLabel *>(QStringLiteral("noStages"))->text(), QStringLiteral("لم يتم العثور على مراحل"));
    // The app's strings are set back to English for the tests that follow.
    AppLocalizations::load(QStringLiteral("en"));
}

// The screens' grid follows the width: universities' cards of at most 380
// (one column on a phone, four at the window's default width), the first
// card level with the others of its row; colleges and stages alike.
TEST_F(UniversitiesScreensTest, TheGridsColumnsFollowTheWidth)
{
    // Builds five universities for the grid. The first has a short name and the others have names
    // long enough to wrap, so the equal-height check within a row has something to catch.
    std::string universities;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = i == 1 ? "A" : "University of a name long enough for two lines";
        universities += std::string(i > 1 ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"name":")" + name +
                        R"(","image":"https://u/1.png","courses_count":3})";
    }
    server.reply("GET", "/api/v1/home/section-data/3",
                 Reply::json(R"({"data":[)" + universities +
                             R"(],"meta":{"current_page":1,"last_page":1,"per_page":5,"total":5}})"));
    server.reply("GET", "/api/v1/colleges",
                 Reply::json(R"({"data":[{"id":901,"name":"Engineering"},{"id":902,"name":"Law"}]})"));
    server.reply("GET", "/api/v1/colleges/education-stage/901", Reply::json(R"({"data":[1,2,3,4,5]})"));
    UniversitiesScreen screen(h.container, 3);
    CollegesScreen colleges(h.container, {9, QStringLiteral("Cairo")});
    EducationStagesScreen stages(h.container, {9, QStringLiteral("Cairo"), 901, QStringLiteral("Engineering")});
    // All three screens start at 390 wide and 1600 high, and each grid is then resized through its
    // top-level window.
    for (QWidget *each : std::initializer_list<QWidget *>{&screen, &colleges, &stages}) {
        each->resize(390, 1600);
        each->show();
    }
    // Each screen is waited on by its own sign of readiness: five built cards, two built college
    // items, or a stages grid present at all.
    ASSERT_TRUE(waitUntil([&] { return screen.findChildren<UniversityCardItem *>().size() == 5; }));
    ASSERT_TRUE(waitUntil([&] { return colleges.list()->itemView()->builtCount() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return stages.findChild<LazyItemView *>() != nullptr; }));
    const std::pair<const char *, LazyItemView *> grids[] = {{"universities", screen.list()->itemView()},
                                                             {"colleges", colleges.list()->itemView()},
                                                             {"stages", stages.findChild<LazyItemView *>()}};

    struct Case {
        int width;
        int columns;
    };
    // Expected columns by window width: 390 gives 1 and 1920 gives 5. The first item must stay at
    // most 380 wide at every width.
    const Case cases[] = {{390, 1}, {600, 2}, {900, 3}, {1280, 4}, {1920, 5}};
    for (const Case &c : cases) {
        for (const auto &[name, grid] : grids) {
            SCOPED_TRACE(testing::Message() << name << " at " << c.width);
            grid->window()->resize(c.width, 1600);
            QCoreApplication::processEvents();
            // layoutNow applies the new width at once, so the column count and item positions are
            // read after layout rather than left to a later event.
            grid->layoutNow();
            EXPECT_EQ(grid->columnCount(), c.columns);
            QWidget *first = grid->itemWidget(0);
            ASSERT_NE(first, nullptr);
            EXPECT_LE(first->width(), 380);
            // The loop is bounded by the item count as well as the columns. For example, colleges
            // has only 2 items, so at 5 columns only index 1 is compared with the first.
            for (int i = 1; i < c.columns && i < grid->count(); ++i) {
                ASSERT_NE(grid->itemWidget(i), nullptr);
                EXPECT_EQ(grid->itemWidget(i)->y(), first->y()) << i;
                EXPECT_EQ(grid->itemWidget(i)->height(), first->height()) << i;
            }
        }
    }
}

} // namespace
