// The sign-in screen as the only page (no back bar), pushed above another
// page with the external platform ticked and filled in, and after "Login"
// was pressed on an empty form.

#include <QLabel>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "gallery.h"
#include "state/container.h"

namespace {

constexpr int kPageHeight = 800;

enum class Variant { firstPage, pushedWithCode, errors };

class SignInHost : public QWidget {
public:
    SignInHost(state::Container &container, Variant variant) {
        std::vector<AppRoute> routes{
            {QStringLiteral("/main"), QStringLiteral("/main"),
             [](state::Container &, const RouteRequest &) -> QWidget * { return new QLabel; }},
            {QStringLiteral("/sign_in"), QStringLiteral("/sign_in"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new SignInScreen(c); }},
        };
        const bool pushed = variant == Variant::pushedWithCode;
        m_navigator = new Navigator(container, std::move(routes),
                                    pushed ? QStringLiteral("/main") : QStringLiteral("/sign_in"), this);
        if (pushed) m_navigator->push(QStringLiteral("/sign_in"));
        m_navigator->finishTransitions();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_navigator);
        setMinimumHeight(kPageHeight);

        auto *screen = qobject_cast<SignInScreen *>(m_navigator->currentPage());
        if (screen == nullptr) return;
        if (variant == Variant::pushedWithCode) {
            screen->emailField()->setText(QStringLiteral("salma@example.com"));
            screen->passwordField()->setText(QStringLiteral("secret-words"));
            screen->externalPlatformBox()->click();
            screen->platformCodeField()->setText(QStringLiteral("XY-12"));
        } else if (variant == Variant::errors) {
            screen->externalPlatformBox()->click();
            screen->loginButton()->click();
        }
    }

private:
    Navigator *m_navigator;
};

QWidget *page(state::Container &container, Variant variant) {
    return new SignInHost(container, variant);
}

const gallery::Registrar firstPage{{QStringLiteral("sign_in_1_first_page"),
                                    [](state::Container &c, const QString &) { return page(c, Variant::firstPage); }}};
const gallery::Registrar pushedPage{
    {QStringLiteral("sign_in_2_pushed_with_platform_code"),
     [](state::Container &c, const QString &) { return page(c, Variant::pushedWithCode); }}};
const gallery::Registrar errorsPage{{QStringLiteral("sign_in_3_validation_errors"),
                                     [](state::Container &c, const QString &) { return page(c, Variant::errors); }}};

} // namespace
