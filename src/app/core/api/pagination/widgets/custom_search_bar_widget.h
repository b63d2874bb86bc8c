#pragma once

#include <functional>

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;

// A flat white search field 45 high with rounded corners and a thin grey
// border: `leading` before the text, `actions` after it, the hint while
// empty. The line edit is its text controller; onChanged hears every edit
// the user makes.
class CustomSearchBarWidget : public QWidget {
    Q_OBJECT

public:
    CustomSearchBarWidget(QWidget *leading, std::function<void(const QString &)> onChanged, QList<QWidget *> actions,
                          const QString &hintText, QWidget *parent = nullptr);

    QLineEdit *controller() const { return m_field; }
    // Shown while the field is empty; names the field too.
    void setHintText(const QString &hintText);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_field;
};
