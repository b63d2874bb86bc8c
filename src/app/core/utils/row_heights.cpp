/*
 * Keeps a height for each row, with -1 for an unmeasured row, plus a running sum and count of the
 * measured heights that give the estimate. Each change only sets a dirty flag. top, rowAt and
 * total rebuild the tops lazily through update, so many measurements in a row cost one pass. Rows
 * passed in must lie within 0..count-1.
 */
#include "core/utils/row_heights.h"

#include <algorithm>

void RowHeights::reset(int count)
{
    m_heights.assign(static_cast<std::size_t>(std::max(0, count)), -1);
    m_measuredSum = 0;
    m_measuredCount = 0;
    m_dirty = true;
}

void RowHeights::resize(int count)
{
    const auto size = static_cast<std::size_t>(std::max(0, count));
    // Dropped rows leave the sum and count first; otherwise the average would keep their heights.
    for (std::size_t i = size; i < m_heights.size(); ++i)
        forget(static_cast<int>(i));
    m_heights.resize(size, -1);
    m_dirty = true;
}

void RowHeights::setGap(int gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    m_dirty = true;
}

int RowHeights::height(int row) const
{
    const int h = m_heights[static_cast<std::size_t>(row)];
    if (h >= 0)
        return h;
    return m_measuredCount ? static_cast<int>(m_measuredSum / m_measuredCount) : m_unmeasured;
}

bool RowHeights::measure(int row, int height)
{
    // Read before forget, so it is what the row counted as: its old measure or the estimate.
    const int before = this->height(row);
    forget(row);
    int &h = m_heights[static_cast<std::size_t>(row)];
    // A negative height is stored as 0, since -1 means unmeasured.
    h = std::max(0, height);
    m_measuredSum += h;
    ++m_measuredCount;
    // The average moved too: every unmeasured row may have.
    m_dirty = true;
    return h != before;
}

void RowHeights::forget(int row)
{
    int &h = m_heights[static_cast<std::size_t>(row)];
    if (h < 0)
        return;
    m_measuredSum -= h;
    --m_measuredCount;
    h = -1;
    m_dirty = true;
}

void RowHeights::forgetAll()
{
    reset(count());
}

void RowHeights::update() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_tops.resize(m_heights.size());
    // Integer average: measured heights of 40 and 45 give 42 for every unmeasured row.
    const int estimate = m_measuredCount ? static_cast<int>(m_measuredSum / m_measuredCount) : m_unmeasured;
    std::int64_t y = 0;
    for (std::size_t i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = y;
        // The gap is added after every row, the last included. total ends at the last row's
        // bottom, which leaves that final gap out.
        y += (m_heights[i] >= 0 ? m_heights[i] : estimate) + m_gap;
    }
}

std::int64_t RowHeights::top(int row) const
{
    update();
    return m_tops[static_cast<std::size_t>(row)];
}

int RowHeights::rowAt(std::int64_t y) const
{
    if (m_heights.empty())
        return 0;
    update();
    // The first top above y, minus one. With tops 0, 50 and 100, y = 50 gives row 1. The clamp
    // maps y below 0 to row 0 and y past the end to the last row.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return static_cast<int>(std::clamp<std::int64_t>((it - m_tops.begin()) - 1, 0, count() - 1));
}

std::int64_t RowHeights::total() const
{
    return m_heights.empty() ? 0 : bottom(count() - 1);
}
