#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "features/auth/models/country.h"

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QVariantAnimation;
class CountryListModel;

// The searchable country list of the phone input, shown in a bottom sheet
// 0.7 of the window high. It opens scrolled to the chosen country; a click
// on a row reports that country.
class CountryPickerBottomSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 60;
    static constexpr int kScrollMs = 300;

    CountryPickerBottomSheet(Country selectedCountry, QList<Country> countries,
                             std::function<void(const Country &)> onCountrySelected, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    const QList<Country> &filteredCountries() const { return m_filteredCountries; }
    QLineEdit *searchField() const { return m_searchField; }
    QListView *listView() const { return m_list; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    // Whether the scroll to the chosen country is still running.
    bool isScrolling() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onSearch(const QString &text);
    void scrollToSelectedCountry();
    void select(const QModelIndex &index);
    void retranslate();

    Country m_selectedCountry;
    QList<Country> m_countries;
    std::function<void(const Country &)> m_onCountrySelected;
    QList<Country> m_filteredCountries;
    QLabel *m_title;
    QLineEdit *m_searchField;
    QStackedWidget *m_body;
    QListView *m_list;
    QLabel *m_emptyLabel;
    CountryListModel *m_model;
    QPointer<QVariantAnimation> m_scroll;
    bool m_scrolledOnce = false;
    bool m_chosen = false;
};
