/*
 * Lays out a rounded box with a square network cover on the left. To its right is a column of the
 * course name over a details layout that callers fill, and the box paints its own background.
 */
#include "features/checkout/presentation/widgets/course_summary_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_image.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "state/container.h"

CourseSummaryBox::CourseSummaryBox(state::Container &container, const QString &cover, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("courseSummary"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    // The cover is loaded through the shared image cache into an 88 by 88 square, scaled to cover
    // it and cropped.
    AppImage *image = AppImage::network(*container.read(imageCacheProvider), cover, Qt::KeepAspectRatioByExpanding,
                                        kCoverSize, kCoverSize, this);
    image->setObjectName(QStringLiteral("courseCover"));
    row->addWidget(image, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    // The name is elided after two lines.
    m_name = new ElidedText(AppTextStyle::workSans16pxSemibold(), 2, this);
    m_name->setObjectName(QStringLiteral("courseName"));
    column->addWidget(m_name);
    m_details = new QVBoxLayout;
    m_details->setSpacing(6);
    column->addLayout(m_details);
    // The stretch keeps the name and details at the top when the cover is taller than they are.
    column->addStretch(1);
    // Stretch 1 gives the column all the width left beside the cover.
    row->addLayout(column, 1);
}

void CourseSummaryBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::colors().categories());
    // No pen, so only the rounded fill with 10-pixel corners is drawn, beneath the children.
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}
