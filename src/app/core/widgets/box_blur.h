#pragma once

#include <QImage>

// Three box blurs of `radius` along the rows and the columns of `image`, in
// place: close to a Gaussian of deviation about sqrt(radius * (radius + 1)).
// Pixels outside the image count as transparent. `image` must be
// Format_ARGB32_Premultiplied.
void boxBlur(QImage &image, int radius);
