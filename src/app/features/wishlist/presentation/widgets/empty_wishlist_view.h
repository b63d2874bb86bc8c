#pragma once

#include <QWidget>

class QLabel;

// What an empty wishlist shows: the illustration, "No Courses" and a line
// that invites the learner to add favourites, centred.
class EmptyWishlistView final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyWishlistView(QWidget *parent = nullptr);

    QString titleText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    QLabel *m_description;
};
