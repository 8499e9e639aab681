/*
 * Turns a font text and a file's suffix into font settings, where a size of 0 means none was given
 * and ends as the default height.
 */
#include "qt/EditorFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

#include "platform/graphics/Font.h"

namespace zorva::qt {

// "Mono, 12" gives Mono at 12 points and "Mono" gives size 0; "Mono,", "Mono,0" and "A,B,3" give
// none.
std::optional<TEditorFont> ParseEditorFont(const QString& text) {
  const QStringList parts = text.split(u',');
  if (parts.size() > 2 || parts[0].trimmed().isEmpty()) return std::nullopt;
  TEditorFont font{parts[0].trimmed(), 0};
  if (parts.size() == 2) {
    bool ok = false;
    font.pointSize = parts[1].trimmed().toInt(&ok);
    if (!ok || font.pointSize <= 0) return std::nullopt;
  }
  return font;
}

// The part after the last dot decides, in lower case: "Setup.SQL" counts as sql, "Makefile" has no
// suffix and is not code.
bool LooksLikeCode(const std::string& fileName) {
  static const QStringList kCodeSuffixes = {
      "c",   "h",    "cc",  "cpp",  "cxx", "c++", "hh",   "hpp", "hxx", "h++", "ipp", "inl",  "pas",
      "pp",  "dpr",  "inc", "sql",  "sh",  "bash", "zsh", "ksh", "py",  "pyw", "json", "xml", "xsd",
      "xsl", "svg",  "html", "htm", "xhtml"};
  return kCodeSuffixes.contains(QFileInfo(QString::fromStdString(fileName)).suffix().toLower());
}

void ApplyEditorFont(TFont& font, const TFont& defaults, const std::optional<TEditorFont>& choice,
                     const std::string& fileName) {
  TEditorFont wanted{QString::fromStdU16String(defaults.getName()), 0};
  if (choice) wanted = *choice;
  else if (LooksLikeCode(fileName)) wanted.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  font.setName(wanted.family.toStdU16String());
  // Without a size the default height is set explicitly, or font would keep the size of an earlier
  // file.
  if (wanted.pointSize > 0) font.setSize(wanted.pointSize);
  else font.setHeight(defaults.getHeight());
}

}  // namespace zorva::qt
