#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "core/services/image_picker_service.h"
#include "core/widgets/tap_area.h"

namespace state {
class Container;
}
class QLabel;

// One source row of the photo sheet: an icon beside a title over a
// description; the whole box is one button, named by its texts.
class ProfileImageSourceItem final : public TapArea {
    Q_OBJECT

public:
    ProfileImageSourceItem(const QString &iconPath, std::function<void()> onTap, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &description);
    QString title() const;
    // What a tap does, for tests.
    void tap() { click(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_description;
};

// The sheet that asks where a new profile photo comes from. A picked file
// goes to onImageSelected and the sheet closes; a cancelled pick leaves the
// sheet open and calls nothing.
class ChooseImageSourceBottomSheet final : public QWidget {
    Q_OBJECT

public:
    using OnImageSelected = std::function<void(const QString &path)>;

    ChooseImageSourceBottomSheet(state::Container &container, OnImageSelected onImageSelected,
                                 QWidget *parent = nullptr);

    ProfileImageSourceItem *cameraItem() const { return m_camera; }
    ProfileImageSourceItem *galleryItem() const { return m_gallery; }
    // The service that runs the picks; tests drive its dialog.
    const std::shared_ptr<ImagePickerService> &picker() const { return m_picker; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void pick(ImageSource source);
    void onPicked(const QString &path);

    OnImageSelected m_onImageSelected;
    // Held while the sheet is open, so that a pick in progress keeps it.
    std::shared_ptr<ImagePickerService> m_picker;
    bool m_picking = false;
    QLabel *m_title;
    ProfileImageSourceItem *m_camera;
    ProfileImageSourceItem *m_gallery;
};
