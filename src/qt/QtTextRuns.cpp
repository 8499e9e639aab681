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

void DrawLaidRun(QPainter& painter, const TQtLaidRun& run, QPointF origin, TQtXSpan shown) {
  shown = {shown.Left - origin.x(), shown.Right - origin.x()};
  for (const QGlyphRun& glyphs : run.Glyphs) {
    const QList<QPointF> positions = glyphs.positions();
    const qsizetype count = positions.size();
    if (count == 0) continue;
    const bool decorated = glyphs.underline() || glyphs.overline() || glyphs.strikeOut();
    if (!decorated && (positions.back().x() < shown.Left || positions.front().x() > shown.Right)) continue;
    // From the last glyph at or left of the span to the first at or right of it: a decoration
    // runs from the first glyph drawn to the end of the last, so it still crosses the span.
    qsizetype first = 0;
    while (first + 1 < count && positions[first + 1].x() <= shown.Left) ++first;
    qsizetype last = count - 1;
    while (last > first && positions[last - 1].x() >= shown.Right) --last;
    if (first == 0 && last == count - 1) {
      painter.drawGlyphRun(origin, glyphs);
      continue;
    }
    // Placed from the first glyph drawn, where the decoration then begins.
    const QPointF from = positions[first];
    QList<QPointF> placed(positions.begin() + first, positions.begin() + last + 1);
    for (QPointF& p : placed) p -= from;
    QGlyphRun part = glyphs;
    part.setGlyphIndexes(glyphs.glyphIndexes().mid(first, last - first + 1));
    part.setPositions(placed);
    painter.drawGlyphRun(origin + from, part);
  }
}

}  // namespace zorva::qt
