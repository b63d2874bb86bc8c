/*
 * Drives the profile-editing screen, opened on the /manage_profile route through ScreenFixture,
 * against a loopback server whose PUT answer each test sets with answer(). SetUp writes a small
 * solid red PNG into the fixture's temporary directory. Tests hand it to the screen as the picked
 * photo and later compare it byte for byte with the uploaded part. The tests cover the read-only
 * contact fields, a successful save that updates the session and lands on /main, a failed save
 * that leaves screen, draft and session as they were, the screen's own copy of the user, and the
 * photo-source sheet's cancel and pick paths.
 */
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "core/services/image_picker_service.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text_form_field.h"
#include "features/profile/presentation/choose_image_source_bottom_sheet.h"
#include "features/profile/presentation/manage_profile_screen.h"
#include "support/profile_editing_test_support.h"

using namespace profile_editing_test;

class ManageProfileTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        open(QStringLiteral("/manage_profile"), {screenRoute<ManageProfileScreen>(QStringLiteral("/manage_profile"))});
        page = screen<ManageProfileScreen>();
        ASSERT_NE(page, nullptr);
        // The photo lives in the fixture's temporary directory, so each test starts from a fresh
        // file. At 40 by 30 pixels, all red, any inner pixel such as (5, 5) reads as red once the
        // avatar shows it.
        photo = dir.filePath(QStringLiteral("me.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        // save() picks PNG from the suffix; a failed write stops the test here rather than later,
        // when the screen is handed a file that does not exist.
        ASSERT_TRUE(image.save(photo));
    }
    // Replaces the whole name as a user would: select all, one Backspace to empty the field, then
    // key clicks, so the field sees real edits instead of a setText.
    void rename(const QString &name) {
        QLineEdit *edit = page->nameField()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, name);
    }
    // Sets the JSON answer to the screen's update PUT; the status lets one test answer 200 and
    // another 422 with the same helper.
    void answer(int status, const Json &body) {
        server.reply("PUT", "/api/v1/profile/update", Reply::json(body.dump(), status));
    }

    ManageProfileScreen *page = nullptr;
    QString photo;
};

TEST_F(ManageProfileTest, ShowsTheSessionUserWithReadOnlyContactFields) {
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Salma"));
    EXPECT_EQ(page->emailField()->text(), QStringLiteral("salma@example.com"));
    EXPECT_EQ(page->phoneField()->text(), QStringLiteral("+20\t1001234567"));
    // A disabled line edit refuses focus, so setFocus must leave hasFocus false for both the email
    // and the phone field.
    for (AppTextFormField *field : {page->emailField(), page->phoneField()}) {
        EXPECT_FALSE(field->lineEdit()->isEnabled());
        field->lineEdit()->setFocus();
        EXPECT_FALSE(field->lineEdit()->hasFocus());
    }
}

TEST_F(ManageProfileTest, ASaveSendsTheFormPutsTheAnswersUserInTheSessionAndCloses) {
    // The answer carries a new name and a new image URL but no token, so the session must take the
    // user from it and keep its own token.
    answer(200, Json{{"message", "Profile updated"}, {"data", userJson("Salma N", server.url("/img/7-v2.png"))}});
    page->setPickedImage(photo);
    // The avatar may show the file only after the event loop turns, so the pixel check waits until
    // it does.
    ASSERT_TRUE(waitUntil([&] { return page->avatar()->shownFile() == photo; }));
    EXPECT_EQ(page->avatar()->image().pixelColor(5, 5), QColor(Qt::red));
    // The spaces around the name stay as typed: the request's first part carries them, while the
    // session later holds the server's trimmed name.
    rename(QStringLiteral(" Salma N "));
    page->saveButton()->click();

    ASSERT_TRUE(waitUntil([&] { return navigator->currentName() == QStringLiteral("/main"); }));
    const auto request = *server.lastRequest();
    // Two multipart parts, the name first and the photo second; the photo part must equal the
    // file's bytes exactly.
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].content, " Salma N ");
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(request.parts[1].content, file.readAll().toStdString());

    const auto &auth = container->read(sessionNotifierProvider).authData;
    ASSERT_TRUE(auth.has_value());
    EXPECT_EQ(auth->user.name, QStringLiteral("Salma N"));
    EXPECT_EQ(auth->user.image, QString::fromStdString(server.url("/img/7-v2.png")));
    // The token was not in the answer, so this one comes from the session that was already
    // running.
    EXPECT_EQ(auth->token, QStringLiteral("tok-1"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Profile updated"));
    // The session service's own copy is read as well as the notifier state, so both must carry the
    // new name.
    EXPECT_EQ(session().getSession()->user.name, QStringLiteral("Salma N"));
}

TEST_F(ManageProfileTest, AFailureKeepsTheScreenThePhotoTheNameAndTheSession) {
    answer(422, Json{{"message", "The image must be an image."}});
    page->setPickedImage(photo);
    rename(QStringLiteral("Other"));
    page->saveButton()->click();
    // The 422 arrives asynchronously; its message in the snack bar marks the end of the save.
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("The image must be an image."));
    // Transitions are finished first, so a close, had one begun, would already show in
    // currentPage.
    settle();
    EXPECT_EQ(navigator->currentPage(), page);
    EXPECT_EQ(page->pickedImage(), photo);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Other"));
    EXPECT_EQ(container->read(sessionNotifierProvider).authData->user.name, QStringLiteral("Salma"));
}

TEST_F(ManageProfileTest, KeepsTheUserItOpenedWithWhenTheSessionEnds) {
    (void)session().clearSessionData();
    // Lets any queued reaction to the ended session run before the screen is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->user().email, QStringLiteral("salma@example.com"));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Salma"));
}

TEST_F(ManageProfileTest, ThePhotoSheetStaysOnACancelAndHandsOverAPickedFile) {
    page->changePhotoButton()->click();
    // The sheet is pushed as an overlay page above the screen, with the sheet as its content.
    auto *overlay = qobject_cast<OverlayPage *>(navigator->currentPage());
    ASSERT_NE(overlay, nullptr);
    auto *sheet = qobject_cast<ChooseImageSourceBottomSheet *>(overlay->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->galleryItem()->title(), QStringLiteral("Choose From Gallery"));

    sheet->galleryItem()->tap();
    // The picker's file dialog appears only after the tap is handled, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return sheet->picker()->dialog() != nullptr; }));
    // A rejected dialog is a cancel: the sheet must stay on top and nothing is handed to the
    // screen.
    sheet->picker()->dialog()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator->currentPage(), overlay);
    EXPECT_FALSE(page->pickedImage().has_value());

    // The camera item opens a file dialog as well, and accepting a chosen file is the pick path.
    sheet->cameraItem()->tap();
    ASSERT_TRUE(waitUntil([&] { return sheet->picker()->dialog() != nullptr; }));
    QFileDialog *dialog = sheet->picker()->dialog();
    dialog->selectFile(photo);
    static_cast<QDialog *>(dialog)->accept();
    // The sheet hands the file to the screen and then closes, so the screen becomes the current
    // page again.
    ASSERT_TRUE(waitUntil([&] { return page->pickedImage() == photo; }));
    settle();
    EXPECT_EQ(navigator->currentPage(), page);
    EXPECT_TRUE(waitUntil([&] { return page->avatar()->shownFile() == photo; }));
}
