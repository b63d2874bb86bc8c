/*
 * Derives the shown numbers from the correct and total counts; mastered compares in doubles, so 7
 * of 13 passes, since 7 > 6.5.
 */
#include "features/courses/presentation/quiz/quiz_score.h"

#include <algorithm>

double QuizScore::fraction() const
{
    if (total < 1)
        return 0;
    return std::clamp(double(correct) / double(total), 0.0, 1.0);
}

bool QuizScore::mastered() const
{
    return double(correct) > double(total) / 2.0;
}

QString QuizScore::text(bool spaced) const
{
    return QStringLiteral("%1%2%3").arg(correct).arg(spaced ? QStringLiteral(" / ") : QStringLiteral("/")).arg(total);
}
