// Precompiled for each test executable: GoogleTest and GoogleMock, with the
// widget headers when the tests link the widgets.
#pragma once

#if __has_include(<QWidget>)
#include "ui.h"
#else
#include "common.h"
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>
