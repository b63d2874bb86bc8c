#pragma once

#include <functional>

#include <QAbstractButton>

class AppIcon;

// The favourite heart. It owns its flag from construction on: a tap flips it
// at once, then hands the tap to `onTap`, whatever that then does.
class FavoriteButtonComponent final : public QAbstractButton {
    Q_OBJECT

public:
    FavoriteButtonComponent(bool isFavorite, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isFavorite() const { return m_isFavorite; }
    AppIcon *icon() const { return m_icon; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    void showState();

    bool m_isFavorite;
    std::function<void()> m_onTap;
    AppIcon *m_icon;
};
