#pragma once

class QSpacerItem;

// Fixed gaps for layouts: sph(n) is n logical pixels high, spw(n) n wide.
// The layout they are added to owns them.
QSpacerItem *sph(int n);
QSpacerItem *spw(int n);
