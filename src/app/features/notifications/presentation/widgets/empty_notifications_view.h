#pragma once

#include <QWidget>

class QLabel;

// What an empty notifications list shows: the picture, "No notifications
// yet" and a reassuring line, centred in grey.
class EmptyNotificationsView final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyNotificationsView(QWidget *parent = nullptr);

    QString titleText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    QLabel *m_description;
};
