#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "core/design_system/app_text_style.h"

class AppLocalizations;
class QLabel;

// What an empty list or screen shows in its place: a picture, a title and a
// line under it, centred both ways in whatever room it is given, the texts
// following the language. The screen gives it all of the room it has for
// its content (a stretch of its own beside it would pull it off centre).
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    using Text = QString (AppLocalizations::*)() const;

    // How the parts look; the defaults are the lists' (a 20 px title in the
    // text colour, the line in grey, a little more room under the picture).
    struct Look {
        TextStyle titleStyle = AppTextStyle::workSans20pxSemibold();
        // Invalid: the style's own colour.
        QColor titleColour{};
        // Invalid: gray700.
        QColor descriptionColour{};
        int pictureGap = 8;
    };

    // The lists' form: the SVG at `iconPath`, 120 px in the primary colour.
    EmptyStateView(const QString &iconPath, Text title, Text description, QWidget *parent = nullptr);
    // Any picture (the view takes it over) with its own look.
    EmptyStateView(QWidget *picture, Text title, Text description, const Look &look, QWidget *parent = nullptr);

    QWidget *picture() const { return m_picture; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }
    QString titleText() const;
    // A button under the texts, centred (taken over).
    void addAction(QWidget *action);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Text m_titleOf;
    Text m_descriptionOf;
    QWidget *m_picture;
    QLabel *m_title;
    QLabel *m_description;
    class QVBoxLayout *m_column;
};
