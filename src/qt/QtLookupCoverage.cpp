#include "qt/QtLookupCoverage.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <clocale>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace zorva::qt {

namespace {

// Features a shaper applies to horizontal left-to-right text of simple scripts without being
// asked (fractions only around U+2044, which measured text avoids).
constexpr std::array<const char*, 17> kDefaultFeatures = {"rvrn", "ccmp", "locl", "rlig", "liga", "clig",
                                                          "calt", "rclt", "ltra", "ltrm", "kern", "mark",
                                                          "mkmk", "curs", "dist", "abvm", "blwm"};

// The script tags of the scripts simple text is in.
constexpr std::array<const char*, 5> kSimpleScripts = {"DFLT", "dflt", "latn", "grek", "cyrl"};

// The shaper takes text in the language of the process's locale: English (or none) selects
// no language system of its own but one tagged English.
bool languageIsEnglish() {
  static const bool english = [] {
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    const std::string name = locale != nullptr ? locale : "C";
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0 || name.rfind("en", 0) == 0;
  }();
  return english;
}

// A malformed table: the reader gives up and covers everything.
struct TMalformed {};

// Reading a table costs a step per field read and per glyph visited. Offsets let a small
// table name the same lookups, subtables and glyph ranges over and over, so a table is given
// a budget of steps, far above what fonts take; one that needs more is taken as malformed.
constexpr size_t kBaseSteps = size_t{1} << 20;
constexpr size_t kStepsPerByte = 64;

class TTableReader {
 public:
  explicit TTableReader(const QByteArray& table)
      : data_(table), steps_(kBaseSteps + kStepsPerByte * static_cast<size_t>(table.size())) {}
  void spend(size_t steps) const {
    if (steps > steps_) throw TMalformed{};
    steps_ -= steps;
  }
  uint16_t u16(size_t at) const {
    spend(1);
    if (at + 2 > static_cast<size_t>(data_.size())) throw TMalformed{};
    const auto* p = reinterpret_cast<const uint8_t*>(data_.constData()) + at;
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
  }
  bool empty() const { return data_.isEmpty(); }
  uint32_t u32(size_t at) const { return uint32_t{u16(at)} << 16 | u16(at + 2); }
  bool tagIs(size_t at, const char* tag) const {
    return at + 4 <= static_cast<size_t>(data_.size()) && std::memcmp(data_.constData() + at, tag, 4) == 0;
  }

 private:
  const QByteArray& data_;
  mutable size_t steps_;  // left of the budget; reading fields spends them
};

class TCoverageReader {
 public:
  TCoverageReader(const QByteArray& table, bool positioning, const std::vector<bool>& candidates,
                  TLookupCoverage& out)
      : table_(table), positioning_(positioning), candidates_(candidates), out_(out) {}

  void readDefaultLookups() {
    if (table_.empty()) return;
    const size_t features = table_.u16(6);
    const size_t lookups = table_.u16(8);
    const std::vector<bool> applied = appliedFeatures(features);
    std::vector<bool> read(table_.u16(lookups));  // features share lookups: each is read once
    for (size_t i = 0; i < applied.size(); ++i) {
      if (!applied[i]) continue;
      const size_t feature = features + table_.u16(features + 2 + 6 * i + 4);
      for (size_t k = 0, m = table_.u16(feature + 2); k < m; ++k) {
        const size_t index = table_.u16(feature + 4 + 2 * k);
        if (index >= read.size()) throw TMalformed{};
        if (read[index]) continue;
        read[index] = true;
        readLookup(lookups + table_.u16(lookups + 2 + 2 * index));
      }
    }
  }

 private:
  // The features the shaper applies to simple scripts: those with a default tag of the
  // language systems it may choose (the default one and, unless text is taken as English,
  // every other), and their required features.
  std::vector<bool> appliedFeatures(size_t features) const {
    std::vector<bool> applied(table_.u16(features));
    const auto addLangSys = [&](size_t langSys) {
      const uint16_t required = table_.u16(langSys + 2);
      if (required != 0xFFFF) mark(applied, required);
      for (size_t i = 0, n = table_.u16(langSys + 4); i < n; ++i) {
        const uint16_t index = table_.u16(langSys + 6 + 2 * i);
        if (index >= applied.size()) throw TMalformed{};
        const size_t tag = features + 2 + 6 * size_t{index};
        if (std::any_of(kDefaultFeatures.begin(), kDefaultFeatures.end(), [&](const char* t) { return table_.tagIs(tag, t); }))
          applied[index] = true;
      }
    };
    for (const char* tag : kSimpleScripts)
      if (const std::optional<size_t> script = scriptTable(tag)) forEachLangSys(*script, addLangSys);
    return applied;
  }
  std::optional<size_t> scriptTable(const char* tag) const {
    const size_t scripts = table_.u16(4);
    for (size_t i = 0, n = table_.u16(scripts); i < n; ++i) {
      const size_t record = scripts + 2 + 6 * i;
      if (table_.tagIs(record, tag)) return scripts + table_.u16(record + 4);
    }
    return std::nullopt;
  }
  // The language systems of a script the shaper may choose.
  template <typename F>
  void forEachLangSys(size_t script, F f) const {
    if (table_.u16(script) != 0) f(script + table_.u16(script));
    for (size_t k = 0, m = table_.u16(script + 2); k < m; ++k) {
      const size_t langRecord = script + 4 + 6 * k;
      if (!languageIsEnglish() || table_.tagIs(langRecord, "ENG ")) f(script + table_.u16(langRecord + 4));
    }
  }

 public:
  // Whether the shaper kerns text of the script (by its tag, null for common characters)
  // with the pair lookups of this table: it takes the script's own entry, else the default.
  bool kernsScript(const char* tag) const {
    if (table_.empty()) return false;
    std::optional<size_t> script = tag != nullptr ? scriptTable(tag) : std::nullopt;
    for (const char* fallback : {"DFLT", "dflt", "latn"})
      if (!script) script = scriptTable(fallback);
    if (!script) return false;
    const size_t features = table_.u16(6);
    bool kerns = false;
    forEachLangSys(*script, [&](size_t langSys) {
      for (size_t i = 0, n = table_.u16(langSys + 4); i < n; ++i)
        kerns = kerns || table_.tagIs(features + 2 + 6 * size_t{table_.u16(langSys + 6 + 2 * i)}, "kern");
    });
    return kerns;
  }

 private:
  static void mark(std::vector<bool>& applied, uint16_t index) {
    if (index >= applied.size()) throw TMalformed{};
    applied[index] = true;
  }

  void readLookup(size_t lookup) {
    const uint16_t type = table_.u16(lookup);
    for (size_t i = 0, n = table_.u16(lookup + 4); i < n; ++i) readSubtable(type, lookup + table_.u16(lookup + 6 + 2 * i));
  }

  void readSubtable(uint16_t type, size_t at) {
    const uint16_t extension = positioning_ ? 9 : 7;
    if (type == extension) {
      const uint16_t inner = table_.u16(at + 2);
      if (inner == extension) throw TMalformed{};
      readSubtable(inner, at + table_.u32(at + 4));
      return;
    }
    const uint16_t context = positioning_ ? 7 : 5;
    const uint16_t chainContext = positioning_ ? 8 : 6;
    const uint16_t format = table_.u16(at);
    if (type == context && format == 3) {
      TPattern pattern;
      addCoverages(pattern, at, at + 6, table_.u16(at + 2));
      coverRarest(pattern);
    } else if (type == chainContext && format == 3) {
      const size_t backtrack = at + 2;
      const size_t inputs = backtrack + 2 + 2 * size_t{table_.u16(backtrack)};
      const size_t lookahead = inputs + 2 + 2 * size_t{table_.u16(inputs)};
      TPattern pattern;
      addCoverages(pattern, at, backtrack + 2, table_.u16(backtrack));
      addCoverages(pattern, at, inputs + 2, table_.u16(inputs));
      addCoverages(pattern, at, lookahead + 2, table_.u16(lookahead));
      coverRarest(pattern);
    } else if (type == chainContext && format == 2) {
      coverClassRules(at);
    } else if (positioning_ && type == 2) {
      // A pair that also moves its second glyph is not chained to the next pair: shaped.
      const bool movesSecond = table_.u16(at + 6) != 0;
      readCoverage(at + table_.u16(at + 2), movesSecond ? out_.Covered : out_.PairFirst);
    } else {
      readCoverage(at + table_.u16(at + 2));
    }
  }

  // A contextual rule matches only where every element of its pattern matches: a run without
  // the candidates of one element never starts it. Each element is the candidates it may
  // match; null stands for an element that matches too many to list (class 0). Elements point
  // into the caches below.
  using TCandidates = std::vector<uint16_t>;
  using TPattern = std::vector<const TCandidates*>;

  void coverRarest(const TPattern& pattern) {
    const TCandidates* rarest = nullptr;
    for (const TCandidates* element : pattern)
      if (element != nullptr && (rarest == nullptr || element->size() < rarest->size())) rarest = element;
    if (rarest == nullptr) throw TMalformed{};  // nothing to cover: keep every glyph shaped
    if (!coveredElements_.insert(rarest).second) return;  // rules share their rarest elements
    for (const uint16_t glyph : *rarest) cover(out_.Covered, glyph, glyph);
  }

  void addCoverages(TPattern& pattern, size_t subtable, size_t offsets, size_t count) {
    for (size_t i = 0; i < count; ++i) pattern.push_back(&candidatesOfCoverage(subtable + table_.u16(offsets + 2 * i)));
  }

  const TCandidates& candidatesOfCoverage(size_t at) {
    const auto [found, added] = coverageCandidates_.try_emplace(at);
    TCandidates& glyphs = found->second;
    if (!added) return glyphs;
    const uint16_t format = table_.u16(at);
    if (format != 1 && format != 2) throw TMalformed{};
    const size_t stride = format == 1 ? 2 : 6;
    for (size_t i = 0, n = table_.u16(at + 2); i < n; ++i) {
      const size_t first = table_.u16(at + 4 + stride * i);
      addCandidates(glyphs, first, format == 1 ? first : table_.u16(at + 6 + stride * i));
    }
    return glyphs;
  }

  const TCandidates* candidatesOfClass(size_t classDef, uint16_t glyphClass) {
    if (glyphClass == 0) return nullptr;
    const auto [found, added] = classCandidates_.try_emplace({classDef, glyphClass});
    TCandidates& glyphs = found->second;
    if (!added) return &glyphs;
    const uint16_t format = table_.u16(classDef);
    if (format == 1) {
      const size_t first = table_.u16(classDef + 2);
      for (size_t i = 0, n = table_.u16(classDef + 4); i < n; ++i)
        if (table_.u16(classDef + 6 + 2 * i) == glyphClass && isCandidate(first + i))
          glyphs.push_back(static_cast<uint16_t>(first + i));
      return &glyphs;
    }
    if (format != 2) throw TMalformed{};
    for (size_t i = 0, n = table_.u16(classDef + 2); i < n; ++i) {
      const size_t range = classDef + 4 + 6 * i;
      if (table_.u16(range + 4) == glyphClass) addCandidates(glyphs, table_.u16(range), table_.u16(range + 2));
    }
    return &glyphs;
  }

  // Chained rules by glyph class; the first input glyph is any of the coverage.
  void coverClassRules(size_t at) {
    const TCandidates* first = &candidatesOfCoverage(at + table_.u16(at + 2));
    const size_t classDefs[3] = {at + table_.u16(at + 4), at + table_.u16(at + 6), at + table_.u16(at + 8)};
    for (size_t set = 0, sets = table_.u16(at + 10); set < sets; ++set) {
      const uint16_t setOffset = table_.u16(at + 12 + 2 * set);
      if (setOffset == 0) continue;
      const size_t ruleSet = at + setOffset;
      for (size_t r = 0, rules = table_.u16(ruleSet); r < rules; ++r) {
        size_t field = ruleSet + table_.u16(ruleSet + 2 + 2 * r);
        TPattern pattern{first};
        for (int part = 0; part < 3; ++part) {
          const size_t count = table_.u16(field);
          const size_t classes = part == 1 && count > 0 ? count - 1 : count;  // the first input glyph is the set's
          for (size_t k = 0; k < classes; ++k)
            pattern.push_back(candidatesOfClass(classDefs[part], table_.u16(field + 2 + 2 * k)));
          field += 2 + 2 * classes;
        }
        coverRarest(pattern);
      }
    }
  }

  bool isCandidate(size_t glyph) const { return glyph < candidates_.size() && candidates_[glyph]; }

  // The candidates among the glyphs first to last.
  void addCandidates(std::vector<uint16_t>& glyphs, size_t first, size_t last) const {
    if (candidates_.empty()) return;
    last = std::min(last, candidates_.size() - 1);
    if (first > last) return;
    table_.spend(last - first + 1);
    for (size_t g = first; g <= last; ++g)
      if (candidates_[g]) glyphs.push_back(static_cast<uint16_t>(g));
  }

  void readCoverage(size_t at) { readCoverage(at, out_.Covered); }
  void readCoverage(size_t at, std::vector<bool>& glyphs) {
    if (!readCoverages_.insert({at, &glyphs}).second) return;  // subtables share coverage tables
    const uint16_t format = table_.u16(at);
    const size_t count = table_.u16(at + 2);
    if (format == 1) {
      for (size_t i = 0; i < count; ++i) cover(glyphs, table_.u16(at + 4 + 2 * i), table_.u16(at + 4 + 2 * i));
    } else if (format == 2) {
      for (size_t i = 0; i < count; ++i) cover(glyphs, table_.u16(at + 4 + 6 * i), table_.u16(at + 6 + 6 * i));
    } else {
      throw TMalformed{};
    }
  }

  void cover(std::vector<bool>& glyphs, uint16_t first, uint16_t last) const {
    if (first > last) return;
    table_.spend((size_t{last} - first) / 64 + 1);  // filled a word at a time
    if (last >= glyphs.size()) glyphs.resize(size_t{last} + 1);
    std::fill(glyphs.begin() + first, glyphs.begin() + last + 1, true);
  }

  TTableReader table_;
  bool positioning_;
  const std::vector<bool>& candidates_;
  TLookupCoverage& out_;
  // Candidates by coverage table and by class definition and class, each found once: rules
  // share them.
  std::map<size_t, TCandidates> coverageCandidates_;
  std::map<std::pair<size_t, uint16_t>, TCandidates> classCandidates_;
  std::set<const TCandidates*> coveredElements_;
  std::set<std::pair<size_t, const std::vector<bool>*>> readCoverages_;
};

}  // namespace

TLayoutTables LayoutTablesOf(const QRawFont& font) {
  TLayoutTables tables;
  tables.Substitution = font.fontTable("GSUB");
  tables.Positioning = font.fontTable("GPOS");
  tables.LegacyKerning = !font.fontTable("kern").isEmpty();
  tables.AppleLayout = !font.fontTable("morx").isEmpty() || !font.fontTable("kerx").isEmpty();
  return tables;
}

TLookupCoverage ReadLookupCoverage(const TLayoutTables& tables, const std::vector<bool>& candidates) {
  TLookupCoverage coverage;
  if (tables.AppleLayout) {
    coverage.Everything = true;
    return coverage;
  }
  try {
    TCoverageReader(tables.Substitution, false, candidates, coverage).readDefaultLookups();
    TCoverageReader pairs(tables.Positioning, true, candidates, coverage);
    pairs.readDefaultLookups();
    const char* const tags[] = {nullptr, "latn", "grek", "cyrl"};
    for (size_t i = 0; i < coverage.SplitKerning.size(); ++i)
      coverage.SplitKerning[i] = tables.LegacyKerning && !pairs.kernsScript(tags[i]);
  } catch (const TMalformed&) {
    coverage = TLookupCoverage{};
    coverage.Everything = true;
  }
  return coverage;
}

TLookupCoverage ReadLookupCoverage(const QRawFont& font, const std::vector<bool>& candidates) {
  return ReadLookupCoverage(LayoutTablesOf(font), candidates);
}

}  // namespace zorva::qt
