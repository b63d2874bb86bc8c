#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QString>
#include "core/widgets/tap_area.h"

class AppIcon;
class QLabel;

// One row of the profile menu: the icon, the label and an optional trailing
// control at the end. The whole row, its empty parts included, takes a tap;
// the trailing control keeps its own clicks.
class ProfileMenuOptionItem final : public TapArea {
    Q_OBJECT

public:
    ProfileMenuOptionItem(const QString &label, const QString &iconPath, QWidget *trailing = nullptr,
                          std::optional<QColor> iconColor = std::nullopt,
                          std::optional<QColor> textColor = std::nullopt, std::function<void()> onTap = {},
                          QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);
    QString iconPath() const { return m_iconPath; }
    QColor iconColor() const { return m_iconColor; }
    QColor textColor() const { return m_textColor; }
    QWidget *trailing() const { return m_trailing; }

private:
    QString m_iconPath;
    QColor m_iconColor;
    QColor m_textColor;
    QWidget *m_trailing;
    QLabel *m_label;
};
