#pragma once

#include <QColor>

// The app's palette. Every colour is fixed and opaque; only `primary` is left
// to the variant, and LightAppColor is the only variant there is.
class AppColor {
public:
    virtual ~AppColor() = default;

    virtual QColor primary() const = 0;

    QColor black() const { return QColor::fromRgba(0xFF000000); }
    QColor white() const { return QColor::fromRgba(0xFFFFFFFF); }
    QColor gray100() const { return QColor::fromRgba(0xFFF4F2F2); }
    QColor gray200() const { return QColor::fromRgba(0xFFEDEBEB); }
    QColor gray300() const { return QColor::fromRgba(0xFFE0DEDE); }
    QColor gray400() const { return QColor::fromRgba(0xFFDCD9D9); }
    QColor gray500() const { return QColor::fromRgba(0xFFCCC8C8); }
    QColor gray600() const { return QColor::fromRgba(0xFFBDBBBB); }
    QColor gray650() const { return QColor::fromRgba(0xFF9C9C9C); }
    QColor gray700() const { return QColor::fromRgba(0xFF767575); }
    QColor gray800() const { return QColor::fromRgba(0xFF474747); }
    QColor gray900() const { return QColor::fromRgba(0xFF212121); }
    QColor error() const { return QColor::fromRgba(0xFFFF0000); }
    QColor green() const { return QColor::fromRgba(0xFF00AA33); }
    // The green's hue dark enough for text on white: 6.4:1, so that its
    // smoothed strokes still reach 4.5:1 (the green itself reaches 3.1:1,
    // enough for an icon only, or for large text, which a 20 px semibold
    // title is not).
    QColor successText() const { return QColor::fromRgba(0xFF006F21); }
    QColor warning() const { return QColor::fromRgba(0xFFFFBF00); }
    // The warning's hue dark enough for text on white: 6.2:1, so that its
    // smoothed strokes still reach 4.5:1 (the warning itself reaches 1.65:1,
    // enough for an icon or a band only).
    QColor warningText() const { return QColor::fromRgba(0xFF7A5C00); }
    QColor effect() const { return QColor::fromRgba(0xFFE8E8E8); }
    QColor categories() const { return QColor::fromRgba(0xFFF9F9F9); }
};

class LightAppColor final : public AppColor {
public:
    QColor primary() const override { return m_primary; }

private:
    QColor m_primary = QColor::fromRgba(0xFF754FFE);
};
