// "Delete download" stands beside Retry as tall as it, its label well inside
// its outline in either language (an Arabic label's strokes reach past its
// advance), at a phone's width and at a window's.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "core/player/video_error_view.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/module_missing_view.h"
#include "generated/l10n/app_localizations.h"
#include "support/text_recorder.h"

namespace {

TEST(VideoErrorViewTest, DeleteDownloadIsAsTallAsRetryItsLabelInsideItsOutline)
{
    for (const char *code : {"en", "ar"}) {
        for (const int width : {390, 1280}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(width));
            const bool arabic = QLatin1String(code) == QLatin1String("ar");
            AppLocalizations::load(QString::fromLatin1(code));
            VideoErrorView view;
            view.setLocale(QLocale(QString::fromLatin1(code)));
            view.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            view.showFailure(LessonSourceOutcome::unreadableFile, [] {}, [] {});
            view.resize(width, width * 9 / 16);
            view.show();
            QCoreApplication::processEvents();
            AppOutlinedButton *remove = view.deleteButton();
            ASSERT_TRUE(remove->isVisible());
            EXPECT_EQ(remove->height(), view.retryButton()->height());
            EXPECT_EQ(remove->geometry().center().y(), view.retryButton()->geometry().center().y());
            TextRecorder recorder(remove->size());
            remove->render(&recorder);
            const auto extent = recorder.extent();
            ASSERT_TRUE(extent);
            EXPECT_GE(extent->first, 16) << remove->width();
            EXPECT_LE(extent->second, remove->width() - 16) << remove->width();
        }
    }
}

// Without the media module the words stand on their own dark panel over
// whatever the cover shows, every wrapped line whole, in either language and
// at a phone's width as at a window's.
TEST(VideoErrorViewTest, AMissingModuleIsToldOnAPanelOfItsOwnUnclipped)
{
    for (const char *code : {"en", "ar"}) {
        for (const int width : {390, 1280}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(width));
            AppLocalizations::load(QString::fromLatin1(code));
            VideoErrorView view;
            view.setLocale(QLocale(QString::fromLatin1(code)));
            view.showFailure(LessonSourceOutcome::moduleMissing, [] {});
            view.resize(width, width * 9 / 16);
            view.show();
            QCoreApplication::processEvents();
            QLabel *message = view.moduleMissingView()->message();
            ASSERT_TRUE(message->isVisible());
            EXPECT_EQ(message->text(), AppLocalizations::of(QString::fromLatin1(code)).moduleMissingMessage());
            EXPECT_GE(message->height(), message->heightForWidth(message->width()));
            const QRect onPanel(message->mapTo(view.panel(), QPoint(0, 0)), message->size());
            EXPECT_TRUE(view.panel()->rect().contains(onPanel)) << onPanel.y() << " " << view.panel()->height();
            EXPECT_FALSE(view.retryButton()->isVisible());
            // The panel is dark where no letter is.
            const QImage drawn = view.grab().toImage();
            const QPoint corner = view.panel()->mapTo(&view, QPoint(view.panel()->width() / 2, 4));
            EXPECT_LT(qGray(drawn.pixel(corner * drawn.devicePixelRatio())), 80);
        }
    }
}

} // namespace
