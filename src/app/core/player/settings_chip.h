#pragma once

#include <QAbstractButton>

class QLabel;

// The overlay's way into the settings: a gear, the quality label and, at any
// rate but 1, a badge with the rate ("2.0x").
class SettingsChip final : public QAbstractButton {
    Q_OBJECT

public:
    explicit SettingsChip(QWidget *parent = nullptr);

    void setQualityLabel(const QString &label);
    void setSpeed(double rate);

    QLabel *label() const { return m_label; }
    // Hidden at rate 1.
    QLabel *badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QLabel *m_badge;
};
