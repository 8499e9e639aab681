// The font the editor shows a file in: code (by the file's extension) in the system's
// fixed-pitch font, other text in the control's proportional default.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace zorva {
class TFont;
}

namespace zorva::qt {

struct TEditorFont {
  QString family;
  int pointSize = 0;  // 0: the size the font comes with
};

// "FAMILY" or "FAMILY,SIZE" (SIZE in points, above 0); none when it is not that form.
std::optional<TEditorFont> ParseEditorFont(const QString& text);

// C, C++, headers, Pascal, SQL, shell, Python, JSON, XML and HTML, by extension.
bool LooksLikeCode(const std::string& fileName);

// Sets font to the family and size: choice when given, else the fixed-pitch font for code and
// defaults (the control's proportional font) for anything else.
void ApplyEditorFont(TFont& font, const TFont& defaults, const std::optional<TEditorFont>& choice,
                     const std::string& fileName);

}  // namespace zorva::qt
