#include "main/norvelanta.h"

Norvelanta::Norvelanta(QWidget *parent) : QWidget(parent) {}
