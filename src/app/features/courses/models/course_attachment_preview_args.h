#pragma once

#include <QString>

// Argument of "/course_attachment_preview".
struct CourseAttachmentPreviewArgs {
    QString url; // the PDF's address or the path of a stored file
    QString title;
};
