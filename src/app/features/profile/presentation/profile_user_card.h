#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "features/auth/models/user.h"

class ImageCache;
class QLabel;

// The signed-in user's photo as a circle; empty (a light disc) until the
// photo is here, and for good when it cannot be loaded.
class UserCardAvatar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRadius = 28;

    explicit UserCardAvatar(ImageCache *cache, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    bool hasImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override { return {2 * kRadius, 2 * kRadius}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ImageCache> m_cache;
    QString m_url;
    QImage m_image;
    // Tells a late answer for an earlier photo from the current one.
    int m_generation = 0;
};

// Who is signed in: the photo, the name above the e-mail, in a soft-shadowed
// card.
class ProfileUserCard final : public QWidget {
    Q_OBJECT

public:
    explicit ProfileUserCard(ImageCache *cache, QWidget *parent = nullptr);

    void setUser(const User &user);
    QString name() const;
    QString email() const;
    UserCardAvatar *avatar() const { return m_avatar; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void alignTexts();

    UserCardAvatar *m_avatar;
    QLabel *m_name;
    QLabel *m_email;
};
