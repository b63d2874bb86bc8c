/*
 * Builds a registration window for tests. A state container gets a temporary preferences store, an
 * in-memory secure store, the given server address and a device-info service whose client always
 * throws. A navigator then starts on a sign-in label, pushes the real create-account screen, and
 * offers an "/otp" page that only records the OtpArgs it receives. Helpers fill the form with
 * plain setText calls, choose a country by clicking its row in the picker, press create and wait
 * until the code page or a snack bar is up.
 */
#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "support/wait_until.h"
#include "core/design_system/app_theme.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/device_info_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/snack_bar_content.h"
#include "features/auth/models/country.h"
#include "features/auth/presentation/create_account_screen.h"
#include "features/auth/presentation/otp_args.h"
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "state/container.h"
#include "support/country_test_support.h"
#include "support/navigation_test_support.h"
#include "support/api_test_support.h"

namespace registration_test {

// A device whose record cannot be read: its identifier is the fixed fallback.
class UnreadableDevice final : public DeviceInfoClient {
public:
    // The co_return below makes this a coroutine, so the exception is held in the returned task
    // instead of leaving the call itself.
    QCoro::Task<DeviceInfoRecord> deviceInfo() override {
        throw std::runtime_error("no record");
        co_return DeviceInfoRecord{};
    }
};

using norvelanta::test::waitUntil;

// What the form is filled with before "Create".
struct FormInput {
    QString name = QStringLiteral("Salma Adel");
    QString email = QStringLiteral("salma@example.com");
    QString phone = QStringLiteral("1001234567");
    QString password = QStringLiteral("secret1");
    QString confirmation = QStringLiteral("secret1");
    std::optional<QString> countryCode{}; // chosen in the picker; none leaves it untouched
};

// The window the root widget builds: a navigator on the sign-in page with the
// registration screen pushed over it, a snack-bar host on a fake clock and
// the phone input's texts. "/otp" is a page that keeps the OtpArgs it got.
class RegistrationWindow {
public:
    // The container is built in the initializer list and opens its preferences file in dir, which
    // is declared before it.
    explicit RegistrationWindow(const std::string &baseUrl)
        : container({preferencesStoreProvider.overrideWithValue(
                         PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))),
                     secureStoreProvider.overrideWithValue(
                         std::static_pointer_cast<SecureStore>(std::make_shared<InMemorySecureStore>())),
                     baseUrlProvider.overrideWithValue(QString::fromStdString(baseUrl)),
                     httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
                     deviceInfoServiceProvider.overrideWithValue(
                         std::make_shared<DeviceInfoService>(std::make_shared<UnreadableDevice>()))}) {
        AppLocalizations::load(QStringLiteral("en"));
        // The cast assumes the test runs under a QApplication; otherwise it yields null.
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        PhoneInputLocalizationsDelegate::install(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The navigator is created without a parent, and adding it to the layout makes it a child
        // of the window.
        navigator = new Navigator(
            container,
            {labelRoute(QStringLiteral("/sign_in")),
             {QStringLiteral("/register"), QStringLiteral("/register"),
              [](state::Container &c, const RouteRequest &) -> QWidget * { return new CreateAccountScreen(c); }},
             {QStringLiteral("/otp"), QStringLiteral("/otp"),
              [this](state::Container &, const RouteRequest &request) -> QWidget * {
                  // std::any_cast throws if the route argument is not an OtpArgs.
                  otpArgs.push_back(std::any_cast<OtpArgs>(request.argument));
                  return new QLabel(QStringLiteral("/otp"));
              }}},
            QStringLiteral("/sign_in"));
        layout->addWidget(navigator);
        host = new SnackBarHost(&window, clock);
        window.resize(420, 900);
        window.show();
        (void)navigator->push(QStringLiteral("/register"));
        navigator->finishTransitions();
        // Null if the page on top is not a CreateAccountScreen.
        screen = qobject_cast<CreateAccountScreen *>(navigator->currentPage());
    }

    void fill(const FormInput &input) {
        // setText fills the fields directly without key events.
        screen->nameField()->setText(input.name);
        screen->emailField()->setText(input.email);
        screen->phoneInput()->numberField()->setText(input.phone);
        screen->passwordField()->setText(input.password);
        screen->confirmationField()->setText(input.confirmation);
        // The country is chosen last, after the number is set.
        if (input.countryCode) choose(*input.countryCode);
    }

    // Picks a country the way a person does: the picker, then a click on its row.
    void choose(const QString &code) {
        screen->phoneInput()->openCountryPicker();
        navigator->finishTransitions();
        auto *sheet = navigator->currentPage()->findChild<CountryPickerBottomSheet *>();
        ASSERT_NE(sheet, nullptr);
        QCoreApplication::processEvents();
        // Jumping every animation to its end puts the rows in their final places before the click.
        for (auto *animation : sheet->findChildren<QAbstractAnimation *>())
            animation->setCurrentTime(animation->totalDuration());
        QListView *list = sheet->listView();
        const auto &shown = sheet->filteredCountries();
        // The row is the country's position in the filtered list; an unknown code gives the list's
        // size, which points past the last row.
        const int row = int(std::find(shown.cbegin(), shown.cend(), countryWithCode(code)) - shown.cbegin());
        const QModelIndex index = list->model()->index(row, 0);
        // Scrolling first keeps the row's rectangle inside the viewport, where the click lands.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        navigator->finishTransitions();
    }

    void pressCreate() { QTest::mouseClick(screen->createButton(), Qt::LeftButton); }

    // Until the answer is handled: the code screen or a snack bar is up.
    bool waitForAnswer() {
        // Either outcome ends the wait: the "/otp" page on top or any snack bar shown.
        const bool done =
            waitUntil([this] { return navigator->currentName() == QStringLiteral("/otp") || shownSnackBar(); });
        navigator->finishTransitions();
        return done;
    }

    SnackBarContent *shownSnackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }

    QTemporaryDir dir; // before the container, which opens a store in it
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container container;
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
    CreateAccountScreen *screen = nullptr;
    // One entry for each time "/otp" is built, in order.
    std::vector<OtpArgs> otpArgs;
};

} // namespace registration_test
