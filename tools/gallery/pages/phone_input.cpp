// The phone input in a form, and its country picker open over it with
// Canada chosen, so the highlight and the scroll to it show.

#include <QTimer>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/routes/navigator.h"
#include "features/auth/models/country.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "gallery.h"
#include "state/container.h"

namespace {

// Finds the country with code "CA" and falls back to the first entry of countries() when none has
// that code.
const Country &canada() {
    for (const Country &country : countries())
        if (country.code == QLatin1String("CA")) return country;
    return countries().first();
}

// Builds a 390 by 780 page with the phone localizations installed. The form is hosted in a
// Navigator whose only route, /form, is also its starting location; openPicker decides whether the
// picker opens after the first show.
QWidget *buildPhoneInput(state::Container &container, const QString &, bool openPicker) {
    auto *page = new QWidget;
    page->setMinimumSize(390, 780);
    PhoneInputLocalizationsDelegate::install(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(container,
                                    {{QStringLiteral("/form"), QStringLiteral("/form"),
                                      [](state::Container &, const RouteRequest &) -> QWidget * {
                                          auto *form = new QWidget;
                                          form->setObjectName(QStringLiteral("scaffold"));
                                          form->setAutoFillBackground(true);
                                          auto *column = new QVBoxLayout(form);
                                          column->setContentsMargins(24, 32, 24, 24);
                                          auto *input = new PhoneInput({.initialCountry = canada(),
                                                                        .textStyle = AppTextStyle::workSans14pxMedium(),
                                                                        .hintStyle = AppTextStyle::workSans14pxRegular()});
                                          // The object name lets the timer below find the input,
                                          // since the route builder creates it and does not hand
                                          // it back to this function.
                                          input->setObjectName(QStringLiteral("phoneInput"));
                                          column->addWidget(input);
                                          column->addStretch(1);
                                          return form;
                                      }}},
                                    QStringLiteral("/form"), page);
    layout->addWidget(navigator);
    if (openPicker) {
        // Once the form has been shown and laid out: the loop's next turn.
        QTimer::singleShot(0, navigator, [navigator] {
            if (auto *input = navigator->findChild<PhoneInput *>(QStringLiteral("phoneInput"))) input->openCountryPicker();
        });
    }
    return page;
}

// Both pages share one builder and differ only in openPicker. The language code is not used here.
const gallery::Registrar field{{QStringLiteral("phone_input"), [](state::Container &c, const QString &code) {
                                    return buildPhoneInput(c, code, false);
                                }}};
const gallery::Registrar picker{{QStringLiteral("phone_input_picker"), [](state::Container &c, const QString &code) {
                                     return buildPhoneInput(c, code, true);
                                 }}};

}  // namespace
