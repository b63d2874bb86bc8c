#include <gtest/gtest.h>

#include <functional>

#include <QFontMetricsF>
#include <QLineEdit>

#include "core/api/pagination/widgets/custom_search_bar_widget.h"
#include "core/widgets/app_line_edit.h"
#include "core/widgets/app_text_form_field.h"
#include "support/text_recorder.h"
#include "support/widgets_test_support.h"

namespace {

class AppLineEditTest : public WidgetsTest {};

// The baseline of what `edit` paints, in `field`'s coordinates.
std::optional<qreal> baseline(QWidget &field, QLineEdit &edit) {
    TextRecorder recorder(edit.size());
    edit.render(&recorder);
    for (const TextRecorder::Run &run : recorder.runs())
        if (!run.text.trimmed().isEmpty()) return edit.mapTo(&field, QPoint()).y() + run.baseline;
    return std::nullopt;
}

// Typed Arabic sits on the line typed Latin text takes, the font's height
// centred in the editor, and the field does not grow for it: in the search
// bar and in the form field, in either direction.
TEST_F(AppLineEditTest, ArabicIsCentredOnTheLineLatinTextTakes) {
    struct Field {
        const char *name;
        std::function<std::pair<QWidget *, QLineEdit *>()> make;
    };
    const Field fields[] = {
        {"search bar", [] {
             auto *bar = new CustomSearchBarWidget(nullptr, {}, {}, QString());
             bar->resize(300, bar->sizeHint().height());
             return std::pair<QWidget *, QLineEdit *>{bar, bar->controller()};
         }},
        {"form field", [] {
             auto *field = new AppTextFormField({.hintText = QStringLiteral("Search")});
             field->resize(300, field->sizeHint().height());
             return std::pair<QWidget *, QLineEdit *>{field, field->lineEdit()};
         }},
    };
    const QString texts[] = {QStringLiteral("بايثون للمبتدئين"), QStringLiteral("سسسس"),
                             QStringLiteral("Python بالعربي")};
    for (const Field &kind : fields)
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << kind.name << (direction == Qt::RightToLeft ? " rtl" : " ltr"));
            const auto [made, edit] = kind.make();
            std::unique_ptr<QWidget> field(made);
            field->setLayoutDirection(direction);
            field->show();
            edit->setText(QStringLiteral("Python"));
            QCoreApplication::processEvents();
            const int hint = field->sizeHint().height();
            const int editHint = edit->sizeHint().height();
            const std::optional<qreal> latin = baseline(*field, *edit);
            ASSERT_TRUE(latin);
            const QFontMetricsF metrics(edit->font());
            const qreal editTop = edit->mapTo(field.get(), QPoint()).y();
            const qreal boxCentre = *latin - metrics.ascent() + metrics.height() / 2;
            EXPECT_NEAR(boxCentre, editTop + edit->height() / 2.0, 1.0);
            for (const QString &text : texts) {
                SCOPED_TRACE(text.toStdString());
                edit->setText(text);
                QCoreApplication::processEvents();
                const std::optional<qreal> shown = baseline(*field, *edit);
                ASSERT_TRUE(shown);
                EXPECT_NEAR(*shown, *latin, 1.0);
                EXPECT_EQ(field->sizeHint().height(), hint);
                EXPECT_EQ(edit->sizeHint().height(), editHint);
            }
            // Back to Latin, back to its line.
            edit->setText(QStringLiteral("Python"));
            QCoreApplication::processEvents();
            EXPECT_NEAR(baseline(*field, *edit).value_or(-1), *latin, 0.5);
        }
}

// Where the caret of a focused field stands, from its start edge, once it
// has been painted: empty, right to left it is at the right as the text will
// start there; typed text takes its own direction. A centred field stays
// centred.
TEST_F(AppLineEditTest, AnEmptyRightToLeftFieldHasItsCaretAtTheRight) {
    struct Case {
        const char *name;
        Qt::LayoutDirection direction;
        QString text;
        Qt::Alignment alignment;
        bool caretRight;
    };
    const Case cases[] = {
        {"empty, left to right", Qt::LeftToRight, QString(), Qt::AlignLeft, false},
        {"empty, right to left", Qt::RightToLeft, QString(), Qt::AlignLeft, true},
        {"Arabic typed, right to left", Qt::RightToLeft, QStringLiteral("بحث"), Qt::AlignLeft, true},
        {"Latin typed, right to left", Qt::RightToLeft, QStringLiteral("abc"), Qt::AlignLeft, false},
        {"emptied again, right to left", Qt::RightToLeft, QStringLiteral("x"), Qt::AlignLeft, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.setLayoutDirection(c.direction);
        auto *field = new AppLineEdit(&page);
        field->setPlaceholderText(QStringLiteral("بحث"));
        field->setText(c.text);
        if (QLatin1String(c.name).startsWith(QLatin1String("emptied")))
            field->clear();
        field->resize(300, field->sizeHint().height());
        page.resize(300, 60);
        page.show();
        field->setFocus();
        (void)field->grab();
        const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(caret.center().x() > field->width() / 2, c.caretRight) << caret.x();
    }
    // A field its screen centres is left centred either way.
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto *centred = new AppLineEdit(&page);
    centred->setAlignment(Qt::AlignCenter);
    centred->setText(QStringLiteral("1"));
    centred->clear();
    EXPECT_EQ(centred->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

}  // namespace
