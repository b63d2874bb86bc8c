#pragma once

#include <functional>

#include <QAbstractButton>

// A compact checkbox: an 18-pixel box of radius 4 with a gray700 border,
// filled with the brand colour and a white tick when checked. It owns its
// value from creation on: a click or Space flips it, then onChanged gets the
// new value.
class AppCheckboxButton final : public QAbstractButton {
    Q_OBJECT

public:
    AppCheckboxButton(bool value, std::function<void(bool)> onChanged = {}, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The colours drawn now, for tests and the gallery.
    QColor boxFillColor() const;   // invalid: not filled
    QColor boxBorderColor() const; // invalid: no border

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    std::function<void(bool)> m_onChanged;
};
