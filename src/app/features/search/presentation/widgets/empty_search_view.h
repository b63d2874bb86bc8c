#pragma once

#include <QWidget>

class QLabel;

// What an empty first page of the search shows, whatever the text: a
// picture, "No results found" and a hint to search for another course.
class EmptySearchView final : public QWidget {
    Q_OBJECT

public:
    explicit EmptySearchView(QWidget *parent = nullptr);

    QString titleText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    QLabel *m_description;
};
