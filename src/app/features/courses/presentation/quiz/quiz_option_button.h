#pragma once

#include <QAbstractButton>

class QLabel;

// One choice of a quiz question: a round mark before the option's text,
// which wraps and reads exactly as given (an "&" is an "&", never a
// shortcut). The whole row takes clicks; Space on it chooses it too.
//
// The options of one question (the buttons of one parent) are a group of
// radio buttons: one Tab stop, the chosen option or else the first; the
// arrows move to the option before or after it and choose that one (Left
// and Right swap in right-to-left layouts), going round at the ends. A
// chosen option stays chosen when clicked again.
class QuizOptionButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit QuizOptionButton(const QString &text, QWidget *parent = nullptr);

    QString optionText() const;
    QLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void nextCheckState() override;

private:
    QList<QuizOptionButton *> group() const;
    // Gives the group's Tab stop to its chosen option, or else its first.
    void placeTabStop() const;

    QWidget *m_mark;
    QLabel *m_label;
};
