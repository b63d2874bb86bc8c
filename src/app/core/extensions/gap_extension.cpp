/*
 * Makes spacers that are fixed on both axes, with the other dimension zero, for exact layout gaps.
 */
#include "core/extensions/gap_extension.h"

#include <QSpacerItem>

QSpacerItem *sph(int n) { return new QSpacerItem(0, n, QSizePolicy::Fixed, QSizePolicy::Fixed); }
QSpacerItem *spw(int n) { return new QSpacerItem(n, 0, QSizePolicy::Fixed, QSizePolicy::Fixed); }
