#include <gtest/gtest.h>

#include <cstring>

#include "modules/media/video_frames.h"

namespace {

void fill(const VideoFrames::Target &target, unsigned char value) {
    std::memset(target.pixels, value, target.stride * std::size_t(target.size.height()));
}

// The widget paints the frame it took last, while the render thread draws
// the next ones: that frame is never handed out to be drawn over, however
// many are finished meanwhile, and a newer one replaces it only when the
// widget takes it.
TEST(VideoFramesTest, TheFrameShownIsNeverDrawnOver) {
    VideoFrames frames;
    bool fresh = true;
    EXPECT_TRUE(frames.takeLatest(&fresh).isNull());
    EXPECT_FALSE(fresh);

    const QSize size(64, 36);
    auto first = frames.beginFrame(size);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, size);
    EXPECT_GE(first->stride, std::size_t(size.width()) * 4);
    EXPECT_EQ(first->stride % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first->pixels) % 64, 0u);
    fill(*first, 0x11);
    frames.finishFrame(first->slot);

    QImage shown = frames.takeLatest(&fresh);
    EXPECT_TRUE(fresh);
    ASSERT_EQ(shown.size(), size);
    EXPECT_EQ(shown.format(), VideoFrames::kImageFormat);
    EXPECT_EQ(shown.constBits(), first->pixels);

    // Several frames finish before the widget looks again.
    for (unsigned char value = 0x20; value < 0x26; ++value) {
        auto next = frames.beginFrame(size);
        ASSERT_TRUE(next);
        EXPECT_NE(next->pixels, first->pixels);
        fill(*next, value);
        frames.finishFrame(next->slot);
    }
    EXPECT_EQ(shown.constBits()[0], 0x11);
    EXPECT_EQ(frames.finished(), 7u);

    shown = frames.takeLatest(&fresh);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(shown.constBits()[0], 0x25);
    // Nothing new since: the same frame again.
    shown = frames.takeLatest(&fresh);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(shown.constBits()[0], 0x25);
}

// A frame finished and not yet taken is the one the widget paints next:
// the frame after it is drawn elsewhere, so a frame the widget takes is the
// whole of one frame, never half of the next.
TEST(VideoFramesTest, TheFrameWaitingToBeShownIsNeverDrawnOver) {
    VideoFrames frames;
    const QSize size(64, 36);
    auto waiting = frames.beginFrame(size);
    ASSERT_TRUE(waiting);
    fill(*waiting, 0x31);
    frames.finishFrame(waiting->slot);

    // Drawn while the widget has not looked yet, and not finished.
    auto next = frames.beginFrame(size);
    ASSERT_TRUE(next);
    EXPECT_NE(next->pixels, waiting->pixels);
    fill(*next, 0x32);

    const QImage shown = frames.takeLatest();
    ASSERT_EQ(shown.size(), size);
    EXPECT_EQ(shown.constBits()[0], 0x31);
    EXPECT_EQ(shown.constBits()[shown.sizeInBytes() - 1], 0x31);
}

// After a new size (the window went full screen), every frame is drawn at
// it, also into images first made at the old size, rather than drawn small
// and scaled up.
TEST(VideoFramesTest, FramesAfterANewSizeAreDrawnAtIt) {
    VideoFrames frames;
    const QSize small(64, 36);
    const QSize large(192, 108);
    // Enough frames at the old size for every image to have been made.
    for (unsigned char value = 0x40; value < 0x46; ++value) {
        auto target = frames.beginFrame(small);
        ASSERT_TRUE(target);
        fill(*target, value);
        frames.finishFrame(target->slot);
        EXPECT_EQ(frames.takeLatest().size(), small);
    }
    for (unsigned char value = 0x50; value < 0x56; ++value) {
        SCOPED_TRACE(int(value));
        auto target = frames.beginFrame(large);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->size, large);
        EXPECT_GE(target->stride, std::size_t(large.width()) * 4);
        fill(*target, value);
        frames.finishFrame(target->slot);
        const QImage shown = frames.takeLatest();
        ASSERT_EQ(shown.size(), large);
        EXPECT_EQ(shown.constBits()[shown.sizeInBytes() - 1], value);
    }
}

// A frame too large for the memory there is: no image to draw into, rather
// than a null one; the next of a sane size is drawn again.
TEST(VideoFramesTest, NoMemoryForAFrameGivesNoTarget) {
    VideoFrames frames;
    EXPECT_FALSE(frames.beginFrame(QSize(1 << 22, 1 << 22)));
    EXPECT_FALSE(frames.beginFrame(QSize()));
    auto sane = frames.beginFrame(QSize(32, 18));
    ASSERT_TRUE(sane);
    fill(*sane, 0x7f);
    frames.finishFrame(sane->slot);
    EXPECT_EQ(frames.takeLatest().size(), QSize(32, 18));
}

} // namespace
