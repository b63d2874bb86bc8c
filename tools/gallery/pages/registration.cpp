// The registration form empty, filled in, and after "Create" with bad input
// (each field showing its message), and the account-created screen.

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "features/auth/presentation/create_account_screen.h"
#include "features/auth/presentation/create_account_success_screen.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "gallery.h"
#include "state/container.h"

namespace {

// The three states the registration form is shown in.
enum class Form { empty, filled, invalid };

// Hosts whatever make builds as the only route, /page, of a Navigator on a 390 by 844 page, with
// the phone-input localizations installed on the page. The route builder keeps its own copy of
// make, so the function passed in need not outlive this call.
QWidget *inNavigator(state::Container &container, const std::function<QWidget *(state::Container &)> &make) {
    auto *page = new QWidget;
    page->setMinimumSize(390, 844);
    PhoneInputLocalizationsDelegate::install(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(container,
                                    {{QStringLiteral("/page"), QStringLiteral("/page"),
                                      [make](state::Container &c, const RouteRequest &) { return make(c); }}},
                                    QStringLiteral("/page"), page);
    layout->addWidget(navigator);
    return page;
}

QWidget *buildRegister(state::Container &container, const QString &languageCode, Form form) {
    // languageCode and form are captured by value, because the builder may run after buildRegister
    // has returned.
    return inNavigator(container, [languageCode, form](state::Container &c) -> QWidget * {
        auto *screen = new CreateAccountScreen(c);
        const bool arabic = languageCode == QLatin1String("ar");
        if (form == Form::filled) {
            screen->nameField()->setText(arabic ? QStringLiteral("سلمى عادل") : QStringLiteral("Salma Adel"));
            screen->emailField()->setText(QStringLiteral("salma@example.com"));
            // The number goes into the phone input's own number field, not into a separate text
            // field.
            screen->phoneInput()->numberField()->setText(QStringLiteral("1001234567"));
            screen->passwordField()->setText(QStringLiteral("secret12"));
            screen->confirmationField()->setText(QStringLiteral("secret12"));
        } else if (form == Form::invalid) {
            screen->emailField()->setText(QStringLiteral("salma@"));
            screen->phoneInput()->numberField()->setText(QStringLiteral("100-123"));
            screen->passwordField()->setText(QStringLiteral("secret12"));
            screen->confirmationField()->setText(QStringLiteral("secret13"));
            // create() runs on the event loop's next turn, after the route is built and the screen
            // is shown. That way the messages it sets appear in the page. Tying it to the screen
            // drops the call if the screen is gone first.
            QTimer::singleShot(0, screen, [screen] { screen->create(); });
        }
        return screen;
    });
}

// The success screen is hosted the same way and ignores the language code.
QWidget *buildSuccess(state::Container &container, const QString &) {
    return inNavigator(container, [](state::Container &c) -> QWidget * { return new CreateAccountSuccessScreen(c); });
}

const gallery::Registrar empty{{QStringLiteral("register"), [](state::Container &c, const QString &code) {
                                    return buildRegister(c, code, Form::empty);
                                }}};
const gallery::Registrar filled{{QStringLiteral("register_filled"), [](state::Container &c, const QString &code) {
                                     return buildRegister(c, code, Form::filled);
                                 }}};
const gallery::Registrar invalid{{QStringLiteral("register_invalid"), [](state::Container &c, const QString &code) {
                                      return buildRegister(c, code, Form::invalid);
                                  }}};
const gallery::Registrar success{{QStringLiteral("account_created_successfully"), &buildSuccess}};

} // namespace
