// Precompiled for app_ui, the gallery and the widget tests: what common.h has,
// and the Qt Widgets and Gui headers most screens include.
#pragma once

#include "common.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
