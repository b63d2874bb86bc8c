#pragma once

#include <cstdint>
#include <vector>

// The heights and tops of a column of rows of which only some are ever
// made: a virtual list measures the rows it makes and counts every other
// one with the average of those measured (a fixed height before any), so
// the column's length and a row's place are known for any number of rows
// without making them. Tops are 64-bit: 100,000 rows of a few hundred
// pixels are far past what an int or a widget's height holds.
class RowHeights {
public:
    explicit RowHeights(int unmeasuredHeight) : m_unmeasured(unmeasuredHeight) {}

    // `count` rows, none measured.
    void reset(int count);
    // `count` rows, those that stay keep their heights.
    void resize(int count);
    // Space after every row but the last.
    void setGap(int gap);

    int count() const { return static_cast<int>(m_heights.size()); }
    bool isMeasured(int row) const { return m_heights[static_cast<std::size_t>(row)] >= 0; }
    int measuredCount() const { return m_measuredCount; }
    // The row's measured height, else the estimate.
    int height(int row) const;
    // Records a measured height; true when it differs from what the row
    // counted as before, so the rows after it moved.
    bool measure(int row, int height);
    // The row is counted with the estimate again (its content changed).
    void forget(int row);
    // Every row is (a new width).
    void forgetAll();

    std::int64_t top(int row) const;
    std::int64_t bottom(int row) const { return top(row) + height(row); }
    // The row at `y` (the first before 0, the last past the end).
    int rowAt(std::int64_t y) const;
    // From the first row's top to the last one's bottom.
    std::int64_t total() const;

private:
    void update() const;

    int m_unmeasured;
    int m_gap = 0;
    std::vector<int> m_heights;  // -1: not measured
    std::int64_t m_measuredSum = 0;
    int m_measuredCount = 0;
    mutable std::vector<std::int64_t> m_tops;
    mutable bool m_dirty = true;
};
