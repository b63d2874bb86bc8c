#pragma once

#include <QString>
#include <QWidget>

#include "features/auth/models/user.h"

class CircleAvatar;
class ImageCache;
class QLabel;

// Who is signed in: the photo, the name above the e-mail, in a soft-shadowed
// card.
class ProfileUserCard final : public QWidget {
    Q_OBJECT

public:
    explicit ProfileUserCard(ImageCache *cache, QWidget *parent = nullptr);

    void setUser(const User &user);
    QString name() const;
    QString email() const;
    CircleAvatar *avatar() const { return m_avatar; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void alignTexts();

    CircleAvatar *m_avatar;
    QLabel *m_name;
    QLabel *m_email;
};
