// "Delete download" stands beside Retry as tall as it, its label well inside
// its outline in either language (an Arabic label's strokes reach past its
// advance), at a phone's width and at a window's.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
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

} // namespace
