#pragma once

#include <optional>

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include "core/widgets/screen_frame.h"
#include "features/auth/models/user.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppTextButton;
class AppTextFormField;
class QLabel;

// The round photo of the profile form: the picked file once there is one,
// else the user's picture from the network.
class ProfileAvatar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRadius = 50;

    explicit ProfileAvatar(state::Container &container, const QString &url, QWidget *parent = nullptr);

    // Shows `path` once it is decoded (off the UI thread); a file that
    // cannot be decoded leaves the picture as it was.
    void showFile(const QString &path);
    const QImage &image() const { return m_image; }
    QString shownFile() const { return m_shownFile; }

    QSize sizeHint() const override { return {2 * kRadius, 2 * kRadius}; }

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> decode(QString path);

    QImage m_image;
    QString m_shownFile;
    QString m_pendingFile;
};

// "/manage_profile": changes the photo and the name of the signed-in user.
// It keeps the user it opened with, even if the session ends meanwhile.
class ManageProfileScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit ManageProfileScreen(state::Container &container, QWidget *parent = nullptr);

    const User &user() const { return m_user; }
    std::optional<QString> pickedImage() const { return m_pickedImage; }
    QString name() const { return m_name; }
    // What the photo sheet's onImageSelected does.
    void setPickedImage(const QString &path);

    ProfileAvatar *avatar() const { return m_avatar; }
    AppTextButton *changePhotoButton() const { return m_changePhoto; }
    AppTextFormField *nameField() const { return m_nameField; }
    AppTextFormField *emailField() const { return m_emailField; }
    AppTextFormField *phoneField() const { return m_phoneField; }
    AppFilledButton *saveButton() const { return m_save; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void openImageSourceSheet();
    void save();
    void onSaved(const QString &message, const User &user);

    state::Container &m_container;
    User m_user;
    std::optional<QString> m_pickedImage;
    QString m_name;
    QLabel *m_title;
    QLabel *m_nameCaption;
    QLabel *m_emailCaption;
    QLabel *m_phoneCaption;
    ProfileAvatar *m_avatar;
    AppTextButton *m_changePhoto;
    AppTextFormField *m_nameField;
    AppTextFormField *m_emailField;
    AppTextFormField *m_phoneField;
    AppFilledButton *m_save;
    state::Subscription m_listener;
};
