// What every form screen shares at desktop width: one readable column,
// centred; fields of one height; Enter in the last field presses the form's
// main button.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/pin_form_field.h"
#include "core/widgets/screen_frame.h"
#include "features/auth/presentation/change_password_screen.h"
#include "features/auth/presentation/create_account_screen.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/delete_account_screen.h"
#include "features/auth/presentation/forget_password_screen.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/profile/presentation/manage_profile_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/fixture_server.h"
#include "support/startup_test_support.h"

namespace {

// One form: how to make it, and the field Enter is pressed in.
struct Form {
    // Shown in `SCOPED_TRACE`, so a failure names the form.
    const char *name;
    // Builds the screen from the test's container; `show()` takes ownership of the result.
    std::function<ScreenFrame *(state::Container &)> make;
    // Returns the widget Enter is pressed in. The `static_cast` holds only because `make` built
    // that screen type in the same row of the table.
    std::function<QWidget *(ScreenFrame *)> lastField;
    // The object name that `screen->mainButton()` must carry.
    const char *mainButton;
};

// For the screens whose constructor takes only the container.
template <class Screen> ScreenFrame *plain(state::Container &c) { return new Screen(c); }

// The tests run every form in this table. Forms that need arguments build their screen in their
// own lambda.
const Form kForms[] = {
    {"sign-in", plain<SignInScreen>,
     [](ScreenFrame *s) { return static_cast<SignInScreen *>(s)->passwordField()->editor(); }, "login"},
    {"registration", plain<CreateAccountScreen>,
     [](ScreenFrame *s) { return static_cast<CreateAccountScreen *>(s)->confirmationField()->editor(); }, "create"},
    {"code",
     [](state::Container &c) -> ScreenFrame * {
         // The code screen needs its arguments. Its last field is the PIN field itself, not an
         // editor inside a field.
         return new OtpVerificationScreen(c, OtpArgs{QStringLiteral("Code sent"), QStringLiteral("a@b.test"),
                                                     OtpType::register_});
     },
     [](ScreenFrame *s) -> QWidget * { return static_cast<OtpVerificationScreen *>(s)->pinField(); }, "verify"},
    {"forgotten password", plain<ForgetPasswordScreen>,
     [](ScreenFrame *s) { return static_cast<ForgetPasswordScreen *>(s)->emailField()->editor(); }, "sendCode"},
    {"new password",
     [](state::Container &c) -> ScreenFrame * { return new CreateNewPasswordScreen(c, QStringLiteral("a@b.test")); },
     [](ScreenFrame *s) { return static_cast<CreateNewPasswordScreen *>(s)->confirmationField()->editor(); },
     "resetPassword"},
    {"change password", plain<ChangePasswordScreen>,
     [](ScreenFrame *s) { return static_cast<ChangePasswordScreen *>(s)->confirmationField()->editor(); },
     "saveChanges"},
    {"delete account", plain<DeleteAccountScreen>,
     [](ScreenFrame *s) { return static_cast<DeleteAccountScreen *>(s)->passwordField()->editor(); },
     "deleteAccount"},
    {"manage profile", plain<ManageProfileScreen>,
     [](ScreenFrame *s) { return static_cast<ManageProfileScreen *>(s)->nameField()->editor(); }, "saveChanges"},
};

// `StartupFixture` supplies `makeContainer` and the `container` the screens are built from.
class FormScreensTest : public ::testing::Test, public startup_test::StartupFixture {
protected:
    void SetUp() override {
        // The theme is applied before any screen is built, so the sizes checked below are the
        // themed ones.
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        // A main button that sends something sends it here, not abroad.
        makeContainer(true, {baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl()))});
    }
    // `show()` loads languages for the whole application, so English is restored and later tests
    // don't inherit Arabic.
    void TearDown() override { AppLocalizations::load(QStringLiteral("en")); }

    std::unique_ptr<ScreenFrame> show(const Form &form, const QString &language, QSize size) {
        // The language is loaded before the screen is made, so the screen is built with that
        // language's texts.
        AppLocalizations::load(language);
        std::unique_ptr<ScreenFrame> screen(form.make(*container));
        screen->setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        screen->setLocale(QLocale(language));
        // The size and show come first, then `processEvents()` lets the layout run, so the
        // geometry is settled before the caller measures it.
        screen->resize(size);
        screen->show();
        QCoreApplication::processEvents();
        return screen;
    }

    // The fixture server is a member, so it exists before `SetUp` reads its base URL.
    norvelanta::fixture::Server server;
};

TEST_F(FormScreensTest, EachFormIsOneReadableColumnCentredAtDesktopWidth) {
    for (const Form &form : kForms) {
        // Both directions are checked, since right-to-left layout could shift the column to one
        // side.
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
            SCOPED_TRACE(std::string(form.name) + " " + language.toStdString());
            auto screen = show(form, language, QSize(1280, 720));
            EXPECT_EQ(screen->contentWidth(), ScreenFrame::ContentWidth::ReadableColumn);
            const QList<QWidget *> columns = screen->findChildren<QWidget *>(QStringLiteral("screenColumn"));
            ASSERT_FALSE(columns.isEmpty());
            for (QWidget *column : columns) {
                // Maps the column's origin into the screen, so the check holds however deeply the
                // column is nested.
                const QRect inScreen(column->mapTo(screen.get(), QPoint(0, 0)), column->size());
                EXPECT_EQ(inScreen.width(), ScreenFrame::kReadableColumnWidth);
                // Centred in the frame's width (a scroll bar, when shown, aside).
                const int left = inScreen.left();
                // `QRect::right()` is `left + width - 1`, hence the `- 1`. For example, a
                // 1280-wide screen with a column at left 400 and width 480 gives right = 1279 -
                // 879 = 400, so left equals right.
                const int right = screen->width() - 1 - inScreen.right();
                // 12 px of slack allows for a vertical scroll bar taking room on one side.
                EXPECT_LE(qAbs(left - right), 12) << left << " " << right;
            }
            // At a phone's width the column fills the room within the margins.
            screen->resize(390, 720);
            QCoreApplication::processEvents();
            for (QWidget *column : columns)
                EXPECT_LT(column->width(), 390 - 24);
        }
    }
}

// Only outline heights are compared: those of single-line text fields and phone inputs. Multiline
// fields may be taller.
TEST_F(FormScreensTest, TheFieldsOfAFormHaveOneHeight) {
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        auto screen = show(form, QStringLiteral("en"), QSize(1280, 720));
        QList<int> heights;
        for (AppTextFormField *field : screen->findChildren<AppTextFormField *>())
            if (!field->isMultiline()) heights << field->outlineRect().height();
        for (PhoneInput *phone : screen->findChildren<PhoneInput *>())
            heights << phone->outlineRect().height();
        if (heights.isEmpty()) continue; // the code screen has boxes, not fields
        // Every height must equal the first one found.
        for (int height : heights)
            EXPECT_EQ(height, heights.first()) << heights.size() << " fields";
    }
}

TEST_F(FormScreensTest, EnterInTheLastFieldPressesTheMainButton) {
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        auto screen = show(form, QStringLiteral("en"), QSize(1280, 720));
        QAbstractButton *button = screen->mainButton();
        ASSERT_NE(button, nullptr);
        // Checks the table's object name, so the wrong button on the screen can't pass the test.
        EXPECT_EQ(button->objectName(), QString::fromLatin1(form.mainButton));
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        QWidget *field = form.lastField(screen.get());
        // The key goes straight to that widget; no focus change is needed. Exactly one `clicked`
        // signal is expected, so both no press and a double press fail.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
    }
}

} // namespace
