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

// A span of x in the painter's coordinates.
struct TQtXSpan {
  qreal Left = 0;
  qreal Right = 0;
};

// Draws the glyphs with the painter's pen, origin on the baseline, leaving out those whose
// origin lies outside `shown` (and the decorations under them only beyond it): a long run
// costs what shows of it, in exactly the pixels of drawing it whole.
void DrawLaidRun(QPainter& painter, const TQtLaidRun& run, QPointF origin, TQtXSpan shown);

}  // namespace zorva::qt
