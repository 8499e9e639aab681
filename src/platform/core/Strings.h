// TStrings: the abstract list of strings with attached objects, its text forms and streams.
#pragma once

#include "platform/core/Encoding.h"
#include "platform/core/Object.h"
#include "platform/core/Stream.h"
#include "platform/core/Types.h"

namespace zorva {

class TReader;
class TWriter;

class TStrings : public TPersistent {
 public:
  const char* ClassName() const override { return "TStrings"; }

  // ---- elements (the objects are not owned unless a subclass says so)
  virtual UnicodeString Get(int index) const = 0;
  virtual int GetCount() const = 0;
  // Default: Delete and Insert, keeping the object.
  virtual void Put(int index, const UnicodeString& s);
  virtual TObject* GetObject(int index) const;
  // Default: does nothing.
  virtual void PutObject(int index, TObject* object);
  virtual void Insert(int index, const UnicodeString& s) = 0;
  virtual void InsertObject(int index, const UnicodeString& s, TObject* object);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Returns the index the string went to.
  virtual int Add(const UnicodeString& s);
  virtual int AddObject(const UnicodeString& s, TObject* object);
  void Append(const UnicodeString& s) { Add(s); }
  virtual void AddStrings(const TStrings& strings);
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  // Same count and the same strings, compared exactly.
  bool Equals(const TStrings& strings) const;

  // ---- search (-1 when absent); strings compare through CompareStrings
  virtual int IndexOf(UnicodeView s) const;
  int IndexOfName(UnicodeView name) const;
  int IndexOfObject(const TObject* object) const;

  // ---- name=value lines
  // The part before the first separator; empty when the line has none.
  UnicodeString Names(int index) const;
  // The part after the first separator; empty when the line has none.
  UnicodeString ValueFromIndex(int index) const;
  UnicodeString getValue(UnicodeView name) const;
  // Replaces or adds the line "name=value"; an empty value deletes the line.
  void setValue(UnicodeView name, UnicodeView value);
  char16_t getNameValueSeparator() const { return nameValueSeparator_; }
  void setNameValueSeparator(char16_t c) { nameValueSeparator_ = c; }

  // ---- whole text: each line followed by LineBreak; reading splits at CR LF, CR or LF and
  // a break at the very end adds no empty line.
  virtual UnicodeString GetTextStr() const;
  virtual void SetTextStr(UnicodeView text);
  const UnicodeString& getLineBreak() const { return lineBreak_; }
  void setLineBreak(UnicodeView lineBreak) { lineBreak_ = lineBreak; }

  // ---- delimited text: items holding blanks, the delimiter or the quote are quoted
  // ("a b","c"); reading also splits at blanks outside quotes.
  UnicodeString getDelimitedText() const;
  void setDelimitedText(UnicodeView text);
  // Delimited text with ',' and '"' whatever Delimiter and QuoteChar are.
  UnicodeString getCommaText() const;
  void setCommaText(UnicodeView text);
  char16_t getDelimiter() const { return delimiter_; }
  void setDelimiter(char16_t c) { delimiter_ = c; }
  char16_t getQuoteChar() const { return quoteChar_; }
  void setQuoteChar(char16_t c) { quoteChar_ = c; }

  // ---- update nesting: SetUpdateState(true) when the count leaves 0, (false) when it returns
  void BeginUpdate();
  void EndUpdate();
  int getUpdateCount() const { return updateCount_; }

  // ---- streams and files
  // Reads the rest of the stream. Without an encoding, a byte-order mark chooses it, else
  // DefaultEncoding; the encoding used is remembered in Encoding().
  virtual void LoadFromStream(TStream& stream, TEncoding* encoding = nullptr);
  // Without an encoding, DefaultEncoding; its mark goes first when WriteBOM is set.
  virtual void SaveToStream(TStream& stream, TEncoding* encoding = nullptr) const;
  void LoadFromFile(const UnicodeString& fileName, TEncoding* encoding = nullptr);
  void SaveToFile(const UnicodeString& fileName, TEncoding* encoding = nullptr) const;
  // The encoding of the last load; null before any.
  TEncoding* Encoding() const { return encoding_; }
  TEncoding* getDefaultEncoding() const { return defaultEncoding_; }
  // Null restores TEncoding::Default().
  void setDefaultEncoding(TEncoding* encoding);
  bool getWriteBOM() const { return writeBOM_; }
  void setWriteBOM(bool writeBOM) { writeBOM_ = writeBOM; }

  // From another TStrings: its lines, objects, line break, delimiters and name-value
  // separator; anything else as TPersistent.
  void Assign(TPersistent* source) override;
  // The form-stream property "Strings": the lines as a list of strings, stored when not empty.
  void DefineProperties(TFiler& filer) override;

 protected:
  virtual void ReadData(TReader& reader);
  virtual void WriteData(TWriter& writer);
  virtual void SetUpdateState(bool updating);
  // TStrings compares without regard to ASCII case.
  virtual int CompareStrings(UnicodeView a, UnicodeView b) const;
  // Runs body between BeginUpdate and EndUpdate, ending the update when body throws.
  template <typename Body>
  void inUpdate(Body&& body) {
    BeginUpdate();
    try {
      body();
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  }
  void setEncoding(TEncoding* encoding) { encoding_ = encoding; }

 private:
  UnicodeString joinDelimited(char16_t delimiter, char16_t quote) const;
  void splitDelimited(UnicodeView text, char16_t delimiter, char16_t quote);

  UnicodeString lineBreak_ = u"\n";
  char16_t delimiter_ = u',';
  char16_t quoteChar_ = u'"';
  char16_t nameValueSeparator_ = u'=';
  int updateCount_ = 0;
  bool writeBOM_ = true;
  TEncoding* encoding_ = nullptr;
  TEncoding* defaultEncoding_ = TEncoding::Default();
};

}  // namespace zorva
