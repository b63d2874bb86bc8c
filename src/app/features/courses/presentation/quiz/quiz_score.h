#pragma once

#include <QString>

// A quiz's score as the result and review screens show it: c of t.
struct QuizScore {
    qint64 correct = 0;
    qint64 total = 0;

    // c / t, 0 when there are no questions, never past 1.
    double fraction() const;
    // More than half right, in real numbers: 5 of 10 is not, 6 of 11 is.
    bool mastered() const;
    // "7/10"; with spaces, "7 / 10".
    QString text(bool spaced = false) const;
};
