#pragma once

#include "features/courses/models/review_assignment.h"
#include "state/providers.h"

// The graded answers of one quiz, fetched again each time a screen starts
// watching it.
extern const state::FutureProviderFamily<qint64, ReviewAssignmentResponse> reviewAnswersProvider;
