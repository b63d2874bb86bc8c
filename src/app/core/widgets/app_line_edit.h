#pragma once

#include <QLineEdit>

// A one-line editor whose text keeps one baseline whatever script is typed.
// QLineEdit centres the height of the fonts its text uses: the app's Latin
// font is short, the Arabic one it falls back to tall, so typed Arabic would
// rise by half the difference. A text margin at the bottom, below the field,
// takes that half back, so Arabic and Latin text sit on the line Latin text
// takes, centred in the field. That margin belongs to this class: set only
// the others. Empty and right to left, it starts at the right, caret and
// placeholder.
class AppLineEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit AppLineEdit(QWidget *parent = nullptr) : AppLineEdit(QString(), parent) {}
    explicit AppLineEdit(const QString &text, QWidget *parent = nullptr);

    // As tall as for Latin text, so a field does not grow with Arabic.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void keepBaseline();
    void keepStart();

    // The room added below, in pixels (0 for Latin text).
    int m_shift = 0;
};
