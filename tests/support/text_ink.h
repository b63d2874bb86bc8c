#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include "support/text_recorder.h"

// What of a widget's text its painting cuts: each run of text it painted is
// painted once more with no clip, and that ink is weighed against the area
// the widget let it through (the painter's clip, the widget's own area).
namespace text_ink {

struct InkCut {
    double ink = 0;  // all of the text's ink, painted with no clip
    double cut = 0;  // the part of it outside what the widget let through
    QStringList texts;
    double cutShare() const { return ink == 0 ? 1.0 : cut / ink; }
};

// The text `widget` paints (its children's included) and how much of its
// ink the painting cuts.
inline InkCut inkCutOf(QWidget &widget) {
    constexpr int margin = 64;
    TextRecorder recorder(widget.size());
    widget.render(&recorder);
    InkCut result;
    for (const TextRecorder::Run &run : recorder.runs()) {
        if (run.text.trimmed().isEmpty()) continue;
        result.texts << run.text;
        QImage unclipped(widget.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
        unclipped.fill(Qt::transparent);
        {
            QPainter painter(&unclipped);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setTransform(run.transform * QTransform::fromTranslate(margin, margin));
            painter.setFont(run.font);
            painter.setPen(Qt::black);
            painter.setLayoutDirection(run.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            painter.drawText(run.at, run.text);
        }
        for (int y = 0; y < unclipped.height(); ++y)
            for (int x = 0; x < unclipped.width(); ++x) {
                const int alpha = qAlpha(unclipped.pixel(x, y));
                if (alpha == 0) continue;
                result.ink += alpha / 255.0;
                if (!run.shownArea.contains(QPoint(x - margin, y - margin))) result.cut += alpha / 255.0;
            }
    }
    return result;
}

// Expects `widget`, at its current size, to paint `word` in one of its
// runs and none of its text's ink to be cut.
inline void expectInkWhole(QWidget &widget, const QString &word) {
    const InkCut ink = inkCutOf(widget);
    EXPECT_TRUE(std::any_of(ink.texts.cbegin(), ink.texts.cend(), [&](const QString &t) { return t.contains(word); }))
        << ink.texts.join(u'|').toStdString();
    EXPECT_GT(ink.ink, 20.0);
    EXPECT_LT(ink.cutShare(), 0.001) << "cut " << ink.cut << " of " << ink.ink;
}

} // namespace text_ink
