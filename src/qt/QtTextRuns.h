// Runs of text laid out once for drawing: shaping (kerning, fallback fonts) is done when a
// run is laid out, so that drawing it again only places its glyphs.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <string_view>

namespace zorva::qt {

// The glyphs of a run, one glyph run per font used, positioned from the run's origin on
// its baseline at whole-pixel x.
struct TQtLaidRun {
  QList<QGlyphRun> Glyphs;
};

TQtLaidRun LayOutRun(const QFont& font, std::u16string_view text);

// Draws the glyphs with the painter's pen, origin on the baseline.
void DrawLaidRun(QPainter& painter, const TQtLaidRun& run, QPointF origin);

}  // namespace zorva::qt
