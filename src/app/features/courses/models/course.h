#pragma once

#include <QString>

// The instructor inside a course; only the name so far.
struct Instructor {
    QString name;
};

// A course as the lists, the details and the checkout see it. Only what
// sharing and the checkout route need so far.
struct Course {
    QString slug;
    QString name;
    Instructor instructor;
};
