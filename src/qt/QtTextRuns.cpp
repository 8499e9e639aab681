/*
 * Lays out text as one unwrapped left-to-right line and keeps its glyph runs for repeated drawing.
 */
#include "qt/QtTextRuns.h"

#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace zorva::qt {

TQtLaidRun LayOutRun(const QFont& font, std::u16string_view text) {
  // The string borrows the caller's characters without copying, so text must stay alive until the
  // layout is done.
  const QString string = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                              static_cast<qsizetype>(text.size()));
  QTextLayout layout(string, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return {};

  TQtLaidRun run;
  run.Glyphs = layout.glyphRuns();
  const qreal baseline = line.y() + line.ascent();
  for (QGlyphRun& glyphs : run.Glyphs) {
    QList<QPointF> positions = glyphs.positions();
    // Whole-pixel x positions (7.6 becomes 8) keep glyph spacing even. Subtracting the baseline
    // makes DrawLaidRun's origin a point on the baseline.
    for (QPointF& p : positions) p = {std::round(p.x()), p.y() - baseline};
    glyphs.setPositions(positions);
  }
  return run;
}

void DrawLaidRun(QPainter& painter, const TQtLaidRun& run, QPointF origin) {
  for (const QGlyphRun& glyphs : run.Glyphs) painter.drawGlyphRun(origin, glyphs);
}

}  // namespace zorva::qt
