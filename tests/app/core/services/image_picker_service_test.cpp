#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include "core/services/image_picker_service.h"

namespace {

struct Outcome {
    bool done = false;
    std::optional<QString> path;
};

QCoro::Task<> capture(QCoro::Task<std::optional<QString>> task, std::shared_ptr<Outcome> outcome) {
    outcome->path = co_await task;
    outcome->done = true;
}

class ImagePickerServiceTest : public ::testing::Test {
protected:
    // Qt's own dialog, which the test can drive offscreen.
    ImagePickerService service{QFileDialog::DontUseNativeDialog};
    QStringList picked;

    std::shared_ptr<Outcome> pick(ImageSource source) {
        auto outcome = std::make_shared<Outcome>();
        capture(service.pickImage([this](const QString &path) { picked.append(path); }, source), outcome);
        QCoreApplication::processEvents();
        return outcome;
    }
};

TEST_F(ImagePickerServiceTest, CancellingGivesNoneAndNoCall) {
    for (const ImageSource source : {ImageSource::Gallery, ImageSource::Camera}) {
        const auto outcome = pick(source);
        QFileDialog *dialog = service.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(outcome->done) << "the dialog does not block";
        EXPECT_TRUE(dialog->nameFilters().constFirst().contains(QStringLiteral("*.png")));
        dialog->reject();
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(outcome->path, std::nullopt);
    }
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(ImagePickerServiceTest, APickedFileIsPassedOnAndReturned) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n");
    file.close();

    const auto outcome = pick(ImageSource::Gallery);
    QFileDialog *dialog = service.dialog();
    ASSERT_NE(dialog, nullptr);
    // As a user does: the name typed, then Open.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->path, path);
    EXPECT_EQ(picked, QStringList{path});
}

TEST(ImagePickerServiceLifetimeTest, AServiceThatGoesEndsItsPickWithNone) {
    auto service = std::make_unique<ImagePickerService>(QFileDialog::DontUseNativeDialog);
    auto outcome = std::make_shared<Outcome>();
    bool called = false;
    capture(service->pickImage([&](const QString &) { called = true; }), outcome);
    ASSERT_NE(service->dialog(), nullptr);
    service.reset();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->path, std::nullopt);
    EXPECT_FALSE(called);
}

} // namespace
