#pragma once

#include <QAbstractButton>

class QLabel;

// One choice of a quiz question: a round mark before the option's text,
// which wraps and reads exactly as given (an "&" is an "&", never a
// shortcut). The whole row takes clicks; Space on it chooses it too.
class QuizOptionButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit QuizOptionButton(const QString &text, QWidget *parent = nullptr);

    QString optionText() const;
    QLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QWidget *m_mark;
    QLabel *m_label;
};
