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

}  // namespace
