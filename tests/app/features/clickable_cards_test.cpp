// Every clickable card and tile of the app shows the pointing hand and
// changes under the pointer, and looks as before once the pointer has left;
// a drill-down tile shows an edge at rest. A long name is whole as the
// tile's tooltip where it is cut, and a name that fits has none.

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include "core/widgets/elided_text.h"
#include "core/widgets/hover_highlight.h"
#include "features/categories/presentation/widgets/course_category_item.h"
#include "core/widgets/bordered_box.h"
#include "features/courses/presentation/my_courses/my_course_card.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "features/home/models/banner.h"
#include "features/home/presentation/widgets/home_banner_sections.h"
#include "features/home/presentation/widgets/home_category_item.h"
#include "features/home/presentation/widgets/home_course_item.h"
#include "features/home/presentation/widgets/university_item.h"
#include "features/universities/models/university.h"
#include "features/universities/presentation/widgets/shadow_tap_row.h"
#include "features/universities/presentation/widgets/university_card_item.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"

namespace {

std::shared_ptr<const Category> category(const QString &name)
{
    auto made = std::make_shared<Category>();
    made->id = 7;
    made->name = name;
    made->coursesCount = 4;
    return made;
}

std::shared_ptr<const University> university()
{
    auto made = std::make_shared<University>();
    made->id = 3;
    made->name = QStringLiteral("Cairo University");
    made->coursesCount = 12;
    return made;
}

class ClickableCardsTest : public ::testing::Test {
protected:
    // The card on a shown page of its own size.
    QWidget *shown(QWidget *card)
    {
        page = std::make_unique<QWidget>();
        card->setParent(page.get());
        const QSize size = card->sizeHint().expandedTo(QSize(160, 60)).boundedTo(QSize(360, 400));
        card->resize(size);
        page->resize(size);
        page->show();
        QCoreApplication::processEvents();
        return card;
    }
    // What the widget itself paints, on nothing.
    static QImage look(QWidget *widget)
    {
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
    static void pointer(QWidget *card, bool over)
    {
        QEvent event(over ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(card, &event);
    }

    norvelanta::fixture::Server server;
    api_test::Harness h{server};
    std::unique_ptr<QWidget> page;
};

TEST_F(ClickableCardsTest, EachCardShowsTheHandAndChangesUnderThePointer)
{
    state::Container &c = h.container;
    auto banner = std::make_shared<Banner>();
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
    };
    const Case cases[] = {
        {"course card", [&] { return new CourseCard(c, false, course_test::course(), [] {}); }},
        {"home course", [&] { return new HomeCourseItem(c, course_test::course(), [] {}); }},
        {"my course", [&] { return new MyCourseCard(c, course_test::course(), [] {}); }},
        {"home category", [&] { return new HomeCategoryItem(c, category(QStringLiteral("Art")), [] {}); }},
        {"category tile", [&] { return new CourseCategoryItem(c, category(QStringLiteral("Art")), [] {}); }},
        {"home university", [&] { return new UniversityItem(c, university(), [] {}); }},
        {"university card", [&] { return new UniversityCardItem(c, university(), [] {}); }},
        {"college or stage", [&] { return new ShadowTapRow(new QLabel(QStringLiteral("Engineering")), [] {}); }},
        {"banner", [&] { return new HomeBannerItem(c, banner, Qt::KeepAspectRatioByExpanding, [] {}); }},
        {"payment tile",
         [&] {
             auto *tile = new BorderedBox;
             tile->setOnTap([] {});
             return tile;
         }},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QWidget *card = shown(row.make());
        EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
        HoverHighlight *highlight = HoverHighlight::of(card);
        ASSERT_NE(highlight, nullptr);
        // Over the whole card and above its parts.
        EXPECT_EQ(highlight->geometry(), card->rect());
        QWidget *top = nullptr;
        for (QObject *child : card->children())
            if (auto *widget = qobject_cast<QWidget *>(child))
                top = widget;
        EXPECT_EQ(top, highlight);
        // What it draws over the card (the card's own parts may still be
        // settling, a shadow fading in), the pointer first away (the
        // offscreen window may have shown under it).
        pointer(card, false);
        ASSERT_FALSE(highlight->lit());
        const QImage rest = look(highlight);
        pointer(card, true);
        EXPECT_TRUE(highlight->lit());
        EXPECT_NE(look(highlight), rest);
        pointer(card, false);
        EXPECT_FALSE(highlight->lit());
        EXPECT_EQ(look(highlight), rest);
    }
}

// A college or stage tile has an edge at rest, drawn along its side, and
// nothing over its middle.
TEST_F(ClickableCardsTest, ADrillDownTileShowsItsEdgeAtRest)
{
    QWidget *tile = shown(new ShadowTapRow(new QLabel(QStringLiteral("Engineering")), [] {}));
    ASSERT_NE(HoverHighlight::of(tile), nullptr);
    pointer(tile, false);
    const QImage rest = look(HoverHighlight::of(tile)).convertToFormat(QImage::Format_ARGB32);
    const int y = rest.height() / 2;
    int edge = 0;
    for (int x = 0; x < 3; ++x)
        edge = std::max(edge, qAlpha(rest.pixel(x, y)));
    EXPECT_GT(edge, 0x40);
    // Inside the edge nothing is drawn.
    EXPECT_EQ(qAlpha(rest.pixel(rest.width() / 2, y)), 0);
}

// The home strip's category tile is as wide as its name within bounds: a
// short or middling name shows whole with no tooltip; a long one is cut and
// is whole as the tooltip. The grid's tile does the same in its two lines.
TEST_F(ClickableCardsTest, ANameShowsWholeWhereThereIsRoomElseAsTheTooltip)
{
    state::Container &c = h.container;
    const QString long_ = QStringLiteral("Computer Science and Engineering Foundations for Everyone Who Starts");
    struct Case {
        const char *name;
        std::function<QWidget *(const QString &)> make;
        QString text;
        bool cut;
    };
    const auto home = [&c](const QString &name) { return new HomeCategoryItem(c, category(name), [] {}); };
    const auto grid = [&c](const QString &name) {
        auto *tile = new CourseCategoryItem(c, category(name), [] {});
        tile->setFixedWidth(170);
        return tile;
    };
    const Case cases[] = {
        {"home, short", home, QStringLiteral("Art"), false},
        {"home, two words", home, QStringLiteral("Computer Science"), false},
        {"home, long", home, long_, true},
        {"grid, two words", grid, QStringLiteral("Computer Science"), false},
        {"grid, long", grid, long_ + QStringLiteral(" Again and Again"), true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QWidget *tile = shown(row.make(row.text));
        auto *name = tile->findChild<ElidedText *>();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->isCut(), row.cut);
        EXPECT_EQ(tile->toolTip(), row.cut ? row.text : QString());
        if (!row.cut) {
            EXPECT_FALSE(name->shownLines().join(QLatin1Char(' ')).contains(QChar(0x2026)));
        }
    }
}

} // namespace
