#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

namespace state {
class Container;
}
class AppIcon;

// The language control of the profile screen: "en" then "ar", labelled in
// the current language. Picking an entry, even the one shown, sets the
// language and then calls onChanged once. No box or underline: the label in
// Work Sans 14 px and a 10 px arrow after it; the menu's entries in the same
// style.
class LanguageDropDownButton : public QComboBox {
    Q_OBJECT

public:
    LanguageDropDownButton(state::Container &container, std::function<void()> onChanged, QWidget *parent = nullptr);

    static constexpr int kArrowSize = 10;

    QString selectedLanguage() const { return m_selectedLanguage; }
    AppIcon *arrow() const { return m_arrow; }
    // Where the label is drawn.
    QRect labelRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The root widget's locale and direction follow the language: read it
    // again then.
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeArrow();
    int widestLabel() const;
    void readLanguage();
    void showEntries();
    void onLanguageChanged(int index);

    state::Container &m_container;
    std::function<void()> m_onChanged;
    QString m_selectedLanguage;
    AppIcon *m_arrow;
};
