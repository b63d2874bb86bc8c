#pragma once

#include <memory>

#include "core/widgets/soft_shadow_container.h"

class ImageCache;
class QLabel;
struct CourseReview;

// One review in a white soft-shadowed box: the reviewer's avatar (their
// picture in a 36 px circle, or a grey circle with a white person), their
// name, the text when there is one (grey) and the rating's stars.
class CourseReviewItem final : public SoftShadowContainer {
    Q_OBJECT

public:
    // The picture comes through `cache` (imageCacheProvider); without one
    // none is fetched.
    CourseReviewItem(ImageCache *cache, std::shared_ptr<const CourseReview> review, QWidget *parent = nullptr);

    const std::shared_ptr<const CourseReview> &review() const { return m_review; }
    // Whether the avatar is the reviewer's picture, not the placeholder.
    bool showsPicture() const { return m_showsPicture; }

private:
    std::shared_ptr<const CourseReview> m_review;
    bool m_showsPicture;
};
