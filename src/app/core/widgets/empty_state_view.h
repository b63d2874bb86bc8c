#pragma once

#include <QString>
#include <QWidget>

class AppLocalizations;
class QLabel;

// What an empty list shows in its place: a picture, a title and a line
// under it, centred, both texts following the language.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    using Text = QString (AppLocalizations::*)() const;

    EmptyStateView(const QString &iconPath, Text title, Text description, QWidget *parent = nullptr);

    QString titleText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Text m_titleOf;
    Text m_descriptionOf;
    QLabel *m_title;
    QLabel *m_description;
};
