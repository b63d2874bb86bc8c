/*
 * Fixture shared by the phone input and picker tests. open() styles the application, sets the
 * window's locale and direction from the language, and can install the localization delegate. It
 * then puts a Navigator with a single "/form" route into the window; that route's builder creates
 * the PhoneInput, stores it in input, and records each reported country code into changes.
 * openPicker() and clickRow() use input and navigator, so open() must run first. Each call
 * finishes the navigator's transitions so that checks see settled pages.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "features/auth/models/country.h"
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "state/container.h"
#include "support/country_test_support.h"
#include "support/navigation_test_support.h"

// A window with a navigator whose one page holds a phone input.
class PhoneInputTest : public ::testing::Test {
protected:
    void open(const QString &language, const Country &initial, bool withDelegate = true) {
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        // Only "ar" selects Arabic and right to left; every other language runs English, left to
        // right.
        const bool arabic = language == QStringLiteral("ar");
        window.setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The delegate goes on the window, so every widget shown inside it can reach the localized
        // texts.
        if (withDelegate) PhoneInputLocalizationsDelegate::install(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(
            container,
            {{QStringLiteral("/form"), QStringLiteral("/form"),
              [this, initial](state::Container &, const RouteRequest &) -> QWidget * {
                  auto *page = new QWidget;
                  auto *column = new QVBoxLayout(page);
                  input = new PhoneInput({.initialCountry = initial,
                                          .onCountryChanged = [this](const Country &c) { changes << c.code; },
                                          .validator = [](const QString &v) -> std::optional<QString> {
                                              // The validator rejects only an empty number, so
                                              // text such as "12a" passes.
                                              if (v.isEmpty()) return QStringLiteral("Required");
                                              return std::nullopt;
                                          }});
                  column->addWidget(input);
                  column->addStretch(1);
                  return page;
              }}},
            QStringLiteral("/form"));
        layout->addWidget(navigator);
        window.resize(420, 800);
        window.show();
        // Finishing the transitions puts the form page in place, so the input exists before a test
        // reads it.
        navigator->finishTransitions();
    }

    // Returns null when the current page holds no sheet, so callers ASSERT on the result.
    CountryPickerBottomSheet *openPicker() {
        input->openCountryPicker();
        navigator->finishTransitions();
        auto *sheet = navigator->currentPage()->findChild<CountryPickerBottomSheet *>();
        if (sheet == nullptr) return nullptr;
        // The first frame, then the scroll to the chosen country to its end.
        QCoreApplication::processEvents();
        // Setting each child animation to its total duration jumps it to its final value without
        // waiting for timers.
        for (auto *animation : sheet->findChildren<QAbstractAnimation *>())
            animation->setCurrentTime(animation->totalDuration());
        return sheet;
    }

    void clickRow(CountryPickerBottomSheet *sheet, const QString &code) {
        QListView *list = sheet->listView();
        // The row is the country's position in the filtered list, found by comparing Country
        // values.
        const int row = int(std::find(sheet->filteredCountries().cbegin(), sheet->filteredCountries().cend(),
                                      countryWithCode(code)) -
                            sheet->filteredCountries().cbegin());
        const QModelIndex index = list->model()->index(row, 0);
        // Scrolling first brings the row into view, so its visual rectangle lies inside the
        // viewport that receives the click.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        navigator->finishTransitions();
    }

    state::Container container;
    QWidget window;
    Navigator *navigator = nullptr;
    PhoneInput *input = nullptr;
    // Codes from onCountryChanged, in the order they were reported.
    QStringList changes;
};
