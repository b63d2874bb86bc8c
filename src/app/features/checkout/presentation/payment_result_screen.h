#pragma once

#include <QColor>
#include <QString>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class AppLocalizations;
class AppOutlinedButton;
class QLabel;

// The frame both payment results share: the bar's title, the picture with
// the title and a text under it at the top of one readable column, what the
// result adds below them, and the way back to the course fixed at the
// bottom. The result is the only page on the stack, so its bar has no back
// icon.
class PaymentResultScreen : public ScreenFrame {
    Q_OBJECT

public:
    AppOutlinedButton *backToCourseButton() const { return m_back; }

protected:
    struct Look {
        QString picture;
        QColor titleColour;
        QString textName;
    };
    PaymentResultScreen(state::Container &container, QString courseSlug, const Look &look, QWidget *parent);

    // The column under the header, for what a result adds before finish().
    QVBoxLayout *column() const { return m_column; }
    QLabel *headerText() const { return m_text; }
    // Closes the column, adds the way back and shows the texts; the last
    // call of a result's constructor.
    void finish();

    // The texts of the language now: a result sets its own and calls
    // setFrameTexts for the frame's.
    virtual void retranslate(const AppLocalizations &texts) = 0;
    void setFrameTexts(const QString &barTitle, const QString &title, const QString &back);

    void changeEvent(QEvent *event) override;

    state::Container &m_container;

private:
    QString m_courseSlug;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QLabel *m_barTitle;
    QLabel *m_title;
    QLabel *m_text;
    AppOutlinedButton *m_back = nullptr;
};
