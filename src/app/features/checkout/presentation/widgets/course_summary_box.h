#pragma once

#include <QString>
#include <QWidget>

namespace state {
class Container;
}
class ElidedText;
class QVBoxLayout;

// The course being paid for: a box in the palette's categories colour with
// the cover, cropped to fill, beside a column that starts with the name (at
// most two lines); the caller adds the lines under it.
class CourseSummaryBox final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCoverSize = 88;

    CourseSummaryBox(state::Container &container, const QString &cover, QWidget *parent = nullptr);

    ElidedText *nameText() const { return m_name; }
    QVBoxLayout *details() const { return m_details; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ElidedText *m_name;
    QVBoxLayout *m_details;
};
