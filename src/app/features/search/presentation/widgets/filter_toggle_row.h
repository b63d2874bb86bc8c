#pragma once

#include <functional>

#include <QAbstractButton>
#include <QWidget>

class QLabel;

// An on/off switch: a rounded track with a round thumb, primary when on.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A bordered box with the label at the start and a switch at the end; the
// whole row flips the switch.
class FilterToggleRow final : public QWidget {
    Q_OBJECT

public:
    FilterToggleRow(std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    void setLabel(const QString &text);
    void setOn(bool on);
    ToggleSwitch *toggle() const { return m_switch; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_label;
    ToggleSwitch *m_switch;
};
