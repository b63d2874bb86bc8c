#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

namespace state {
class Container;
}

// The language control of the profile screen: "en" then "ar", labelled in
// the current language. Picking an entry, even the one shown, sets the
// language and then calls onChanged once.
class LanguageDropDownButton : public QComboBox {
    Q_OBJECT

public:
    LanguageDropDownButton(state::Container &container, std::function<void()> onChanged, QWidget *parent = nullptr);

    QString selectedLanguage() const { return m_selectedLanguage; }

protected:
    // The root widget's locale and direction follow the language: read it
    // again then.
    void changeEvent(QEvent *event) override;

private:
    void readLanguage();
    void showEntries();
    void onLanguageChanged(int index);

    state::Container &m_container;
    std::function<void()> m_onChanged;
    QString m_selectedLanguage;
};
