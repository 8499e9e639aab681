/*
 * Checks the binary form in which TWriter stores components and values and from which TReader
 * restores them. TWidget declares properties of many kinds in DefineProperties, which serves both
 * directions, and FilerTest builds a small tree of widgets that is written to bytes, read into a
 * copy and compared. Later tests work on single values, matching exact bytes or reading hand-made
 * ones through StreamOf. The last group feeds in malformed, truncated and altered bytes and
 * expects errors without leftover loading state. A class has to be registered before the reader
 * can create an object of it by name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

namespace zorva {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the whole content from the start, wherever the stream's position is.
Bytes bytesOf(TMemoryStream& stream) { return Bytes(stream.Memory(), stream.Memory() + stream.getSize()); }

// Appends a length byte and the text, the way names are stored.
void appendShort(Bytes& bytes, std::string_view text) {
  // The length has one byte, so the text may have at most 255 characters; the cast would drop the
  // higher bits.
  bytes.push_back(static_cast<uint8_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void appendRaw(Bytes& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// A memory stream holding bytes, positioned at its start.
struct StreamOf {
  explicit StreamOf(const Bytes& bytes) {
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so it has to go back before the reader is used.
    stream.setPosition(0);
  }
  // Must be declared before reader: members are initialised in the order of declaration, and
  // reader is built from the stream.
  TMemoryStream stream;
  TReader reader{stream};
};

enum class TShape { stCircle, stSquare, stTriangle };
// The table holds names without values, so its order has to follow the enumerators.
constexpr const char* kShapeNames[] = {"stCircle", "stSquare", "stTriangle"};
enum class TFlag { fBold, fItalic, fUnderline };
constexpr const char* kFlagNames[] = {"fBold", "fItalic", "fUnderline"};
using TFlags = TSet<TFlag>;

// A nested persistent with a list property, stored as "Lines.Strings".
class TTestLines : public TPersistent {
 public:
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Strings",
        [this](TReader& reader) {
          reader.ReadListBegin();
          // Reading replaces the old items instead of adding to them.
          items.clear();
          while (!reader.EndOfList()) items.push_back(reader.ReadString());
          reader.ReadListEnd();
        },
        [this](TWriter& writer) {
          writer.WriteListBegin();
          for (const UnicodeString& item : items) writer.WriteString(item);
          writer.WriteListEnd();
        },
        !items.empty());
  }
  std::vector<UnicodeString> items;
};

class TWidget : public TComponent {
 public:
  explicit TWidget(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TWidget"; }

  // Writing takes each value from the getter and reading hands it to the setter. The last argument
  // is the default, or for the blob whether there is anything to store; a property at its default
  // is left out of the stream.
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefineIntegerProperty(
        "Count", [this] { return count; },
        [this](int64_t v) {
          count = v;
          // Noted inside a setter, since only there is the reading under way. It is filled only if
          // the stream holds a Count, so a test that looks at it needs a Count other than 0.
          stateWhileReading = getComponentState();
        },
        0);
    filer.DefineBooleanProperty(
        "Enabled", [this] { return enabled; }, [this](bool v) { enabled = v; }, true);
    filer.DefineStringProperty(
        "Caption", [this] { return caption; }, [this](const UnicodeString& v) { caption = v; }, u"");
    filer.DefineEnumProperty(
        "Shape", kShapeNames, [this] { return shape; }, [this](TShape v) { shape = v; }, TShape::stCircle);
    filer.DefineSetProperty(
        "Flags", kFlagNames, [this] { return flags; }, [this](TFlags v) { flags = v; }, TFlags{});
    filer.DefinePersistent("Lines", &lines);
    filer.DefineBinaryProperty(
        "Blob",
        [this](TStream& s) {
          // Takes the stream's size as the blob's length, which relies on the stream holding the
          // blob alone.
          blob.resize(static_cast<size_t>(s.getSize()));
          s.ReadBuffer(blob.data(), s.getSize());
        },
        [this](TStream& s) { s.WriteBuffer(blob.data(), static_cast<int64_t>(blob.size())); }, !blob.empty());
  }

  // Records what is already in place at this moment, so that a test can tell whether the children
  // and their properties were read before the call.
  void Loaded() override {
    TComponent::Loaded();
    ++loadedCalls;
    childrenAtLoaded = getComponentCount();
    // The cast is unchecked: the children in these tests have to be TWidgets.
    if (childrenAtLoaded > 0) firstChildCaptionAtLoaded = static_cast<TWidget*>(getComponents(0))->caption;
  }

  // These initial values must equal the defaults in DefineProperties. A default is not stored, so
  // a new widget has to hold it already; otherwise the copy would differ from the original.
  int64_t count = 0;
  bool enabled = true;
  UnicodeString caption;
  TShape shape = TShape::stCircle;
  TFlags flags;
  TTestLines lines;
  Bytes blob;

  TComponentState stateWhileReading;
  int loadedCalls = 0;
  // -1 tells "Loaded has not run" from "Loaded ran without children", which gives 0.
  int childrenAtLoaded = -1;
  UnicodeString firstChildCaptionAtLoaded;
};

// The new widget is left to its owner; no caller deletes it.
TWidget* makeWidget(TComponent* owner, const char16_t* name) {
  auto* widget = new TWidget(owner);
  widget->setName(name);
  return widget;
}

class FilerTest : public ::testing::Test {
 protected:
  // The form's properties all differ from their defaults, so each one reaches the stream. The
  // three counts need different widths: -129 two bytes, 100000 four and 5000000000 eight. Button2
  // keeps its defaults to show that missing properties leave a widget as it was.
  void SetUp() override {
    RegisterClass("TWidget", [](TComponent* owner) { return new TWidget(owner); });
    form.setName(u"Form1");
    form.count = -129;
    form.enabled = false;
    form.caption = u"Hello";
    form.shape = TShape::stSquare;
    form.flags = {TFlag::fBold, TFlag::fUnderline};
    form.lines.items = {u"ASCII", u"Grüße 日本", u""};
    // The zero inside shows that the blob is stored by length and not cut at a NUL.
    form.blob = {1, 2, 0, 255};
    form.setTag(7);
    TWidget* button = makeWidget(&form, u"Button1");
    button->caption = u"Ω";
    button->count = 100000;
    makeWidget(button, u"Inner")->count = 5000000000;
    makeWidget(&form, u"Button2");
  }

  Bytes formBytes() {
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteRootComponent(&form);
    return bytesOf(stream);
  }

  // Looks the name up in the given owner, so Inner is asked for through Button1. A null result
  // stays null through the cast.
  static TWidget* child(TComponent* owner, const char16_t* name) {
    return static_cast<TWidget*>(owner->FindComponent(name));
  }

  TWidget form{nullptr};
};

TEST_F(FilerTest, RoundTripOfAComponentTree) {
  StreamOf in(formBytes());
  TWidget copy(nullptr);
  EXPECT_EQ(in.reader.ReadRootComponent(&copy), &copy);
  // The reader must stop exactly behind the root's last byte, with nothing left over.
  EXPECT_EQ(in.stream.getPosition(), in.stream.getSize());

  EXPECT_EQ(copy.getName(), u"Form1");
  EXPECT_EQ(copy.getTag(), 7);
  EXPECT_EQ(copy.count, -129);
  EXPECT_FALSE(copy.enabled);
  EXPECT_EQ(copy.caption, u"Hello");
  EXPECT_EQ(copy.shape, TShape::stSquare);
  EXPECT_EQ(copy.flags, (TFlags{TFlag::fBold, TFlag::fUnderline}));
  EXPECT_EQ(copy.lines.items, form.lines.items);
  EXPECT_EQ(copy.blob, form.blob);

  ASSERT_EQ(copy.getComponentCount(), 2);
  TWidget* button = child(&copy, u"Button1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->caption, u"Ω");
  EXPECT_EQ(button->count, 100000);
  ASSERT_NE(child(button, u"Inner"), nullptr);
  EXPECT_EQ(child(button, u"Inner")->count, 5000000000);
  // Nothing but the name was stored for Button2, so these values come from the constructor.
  TWidget* plain = child(&copy, u"Button2");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->enabled);
  EXPECT_TRUE(plain->lines.items.empty());
}

TEST_F(FilerTest, LoadedRunsOnceEachAfterTheWholeTreeWasRead) {
  StreamOf in(formBytes());
  TWidget copy(nullptr);
  in.reader.ReadRootComponent(&copy);
  const TComponentState reading{TComponentStateE::csLoading, TComponentStateE::csReading};
  // The * keeps the flags both sets share; getting reading back means that both flags were set.
  EXPECT_EQ(copy.stateWhileReading * reading, reading);
  EXPECT_EQ(copy.loadedCalls, 1);
  EXPECT_EQ(copy.childrenAtLoaded, 2);
  // The caption is there only if the child's properties were read before the root's Loaded ran.
  EXPECT_EQ(copy.firstChildCaptionAtLoaded, u"Ω");
  for (TWidget* w : {&copy, child(&copy, u"Button1"), child(&copy, u"Button2"), child(child(&copy, u"Button1"), u"Inner")}) {
    EXPECT_EQ(w->loadedCalls, 1) << toUtf8(w->getName());
    EXPECT_TRUE((w->getComponentState() * reading).empty()) << toUtf8(w->getName());
  }
}

TEST_F(FilerTest, ExistingChildrenAreFoundByName) {
  StreamOf in(formBytes());
  TWidget copy(nullptr);
  // The different case is deliberate: the name has to match without regard to case, the widget is
  // reused, and afterwards it takes the spelling from the stream.
  TWidget* existing = makeWidget(&copy, u"BUTTON1");
  in.reader.ReadRootComponent(&copy);
  // Button1 is reused and only Button2 is created; a failed match would make three.
  EXPECT_EQ(copy.getComponentCount(), 2);
  EXPECT_EQ(child(&copy, u"Button1"), existing);
  EXPECT_EQ(existing->getName(), u"Button1");
  EXPECT_EQ(existing->count, 100000);
}

TEST_F(FilerTest, NullRootIsCreatedFromTheClassName) {
  StreamOf in(formBytes());
  // With no root given, the reader makes one through the function registered for "TWidget" in
  // SetUp. The caller owns the result, and deleting it is enough for the whole tree.
  TComponent* root = in.reader.ReadRootComponent(nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->ClassName(), "TWidget");
  EXPECT_EQ(root->getComponentCount(), 2);
  delete root;
}

TEST(Filer, DefaultValuesAreNotWritten) {
  TWidget widget(nullptr);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&widget);
  Bytes expected;
  appendRaw(expected, "TPF0");
  appendShort(expected, "TWidget");
  appendShort(expected, "");
  expected.insert(expected.end(), {0x00, 0x00});  // no properties, no children
  EXPECT_EQ(bytesOf(stream), expected);

  widget.setName(u"W");
  widget.count = 1;
  stream.Clear();
  // WriteComponent leaves out the "TPF0" signature that WriteRootComponent puts first, so the
  // expected bytes begin with the class name.
  TWriter(stream).WriteComponent(&widget);
  expected.clear();
  appendShort(expected, "TWidget");
  appendShort(expected, "W");
  appendShort(expected, "Count");
  // 0x02 0x01 is the one-byte integer 1; the two zeros end the properties and the children.
  expected.insert(expected.end(), {0x02, 0x01, 0x00, 0x00});
  EXPECT_EQ(bytesOf(stream), expected);
  EXPECT_FALSE(widget.getComponentState().contains(TComponentStateE::csWriting));
}

// A property name's length byte is no value tag: names longer than the largest tag read back.
TEST(Filer, LongPropertyNamesReadBack) {
  class TLongNames : public TComponent {
   public:
    using TComponent::TComponent;
    void DefineProperties(TFiler& filer) override {
      TComponent::DefineProperties(filer);
      // The name has 30 characters, so its length byte is 0x1E. That is above the value tags, and
      // a reader that checked it as a tag would refuse it.
      filer.DefineIntegerProperty(
          "APropertyNameOfThirtyCharacter", [this] { return value; }, [this](int64_t v) { value = v; }, 0);
    }
    int64_t value = 0;
  };
  TLongNames written(nullptr);
  written.value = 7;
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&written);
  stream.setPosition(0);
  TLongNames read(nullptr);
  // The class is not registered, which works because the root object is passed in.
  TReader(stream).ReadRootComponent(&read);
  EXPECT_EQ(read.value, 7);
}

TEST(Filer, UnknownPropertyNamesComponentAndProperty) {
  RegisterClass("TWidget", [](TComponent* owner) { return new TWidget(owner); });
  // The first name is unknown to the widget itself, the second to the nested Lines object. Both
  // must be reported with the full property path.
  for (const char* property : {"Colour", "Lines.Bogus"}) {
    Bytes bytes;
    appendRaw(bytes, "TPF0");
    appendShort(bytes, "TWidget");
    appendShort(bytes, "Form1");
    appendShort(bytes, property);
    bytes.insert(bytes.end(), {0x02, 0x01, 0x00, 0x00});
    StreamOf in(bytes);
    TWidget root(nullptr);
    try {
      in.reader.ReadRootComponent(&root);
      ADD_FAILURE() << property;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.what(), std::string("Error reading Form1.") + property + ": Property " + property + " does not exist");
    }
    // The flags have to be cleared on the way out of a failed read too, since the root belongs to
    // the caller and lives on.
    EXPECT_TRUE((root.getComponentState() * TComponentState{TComponentStateE::csLoading, TComponentStateE::csReading}).empty());
  }
}

// ---- values

Bytes written(const std::function<void(TWriter&)>& write) {
  TMemoryStream stream;
  TWriter writer(stream);
  write(writer);
  return bytesOf(stream);
}

TEST(Filer, WriteStringPicksTheShorterEncoding) {
  // 0x14 marks UTF-8, followed by a four-byte little-endian length in bytes. 17 bytes beat the 34
  // that UTF-16 would take.
  Bytes keywords = {0x14, 0x11, 0x00, 0x00, 0x00};
  appendRaw(keywords, "Extended keywords");
  EXPECT_EQ(written([](TWriter& w) { w.WriteString(u"Extended keywords"); }), keywords);

  Bytes accented = {0x14, 0x07, 0x00, 0x00, 0x00};
  // Five characters give 7 bytes in UTF-8 against 10 in UTF-16. The literal is split because the
  // "e" would otherwise belong to the hex escape.
  appendRaw(accented, "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(written([](TWriter& w) { w.WriteString(u"Grüße"); }), accented);

  // Here UTF-16 wins with 4 bytes against 6. The length after 0x12 counts 16-bit units, so it is 2
  // and not 4.
  EXPECT_EQ(written([](TWriter& w) { w.WriteString(u"日本"); }),
            (Bytes{0x12, 0x02, 0x00, 0x00, 0x00, 0xE5, 0x65, 0x2C, 0x67}));
  // Both forms are equally long for an empty text, and the tie goes to 0x12.
  EXPECT_EQ(written([](TWriter& w) { w.WriteString(u""); }), (Bytes{0x12, 0x00, 0x00, 0x00, 0x00}));
}

TEST(Filer, StringsRoundTripExactlyIncludingUnpairedSurrogates) {
  // An unpaired surrogate has no valid UTF-8 form. The ASCII letters would make UTF-8 look
  // shorter, so the tag check below proves that exactness comes before size.
  const UnicodeString lone = u"abcdef" + UnicodeString(1, char16_t(0xD800));
  for (const UnicodeString& text : {UnicodeString(u"plain"), UnicodeString(u"Grüße 日本 😀"), lone, UnicodeString()}) {
    StreamOf in(written([&](TWriter& w) { w.WriteString(text); }));
    EXPECT_EQ(in.reader.ReadString(), text);
  }
  EXPECT_EQ(written([&](TWriter& w) { w.WriteString(lone); })[0], 0x12);
}

TEST(Filer, WriteIntegerUsesTheNarrowestForm) {
  struct Case {
    int64_t value;
    Bytes bytes;
  };
  // The values sit on both sides of each limit. 128 needs two bytes because 0x80 alone reads as
  // -128, and -129 is 0xFF7F, stored low byte first as 7F FF.
  const Case cases[] = {
      {0, {0x02, 0x00}},
      {127, {0x02, 0x7F}},
      {128, {0x03, 0x80, 0x00}},
      {-128, {0x02, 0x80}},
      {-129, {0x03, 0x7F, 0xFF}},
      {32767, {0x03, 0xFF, 0x7F}},
      {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
      {-32769, {0x04, 0xFF, 0x7F, 0xFF, 0xFF}},
      {INT32_MAX, {0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
      {INT32_MIN, {0x04, 0x00, 0x00, 0x00, 0x80}},
      {int64_t{INT32_MAX} + 1, {0x13, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
      {INT64_MIN, {0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    const Bytes bytes = written([&](TWriter& w) { w.WriteInteger(c.value); });
    EXPECT_EQ(bytes, c.bytes) << c.value;
    StreamOf in(bytes);
    // ReadInt64 has to accept each of the widths, not just the eight-byte one.
    EXPECT_EQ(in.reader.ReadInt64(), c.value);
  }
}

TEST(Filer, ReadOfTheWrongTypeLeavesTheValueUnread) {
  struct Case {
    const char* what;
    std::function<void(TWriter&)> write;
    std::function<void(TReader&)> read;
  };
  // A value that does not fit is refused, not converted: 1 << 40 is not cut to 32 bits, and an
  // integer does not pass as a boolean or a double.
  const Case cases[] = {
      {"ReadInteger on a string", [](TWriter& w) { w.WriteString(u"12"); }, [](TReader& r) { r.ReadInteger(); }},
      {"ReadInteger on vaInt64", [](TWriter& w) { w.WriteInteger(int64_t{1} << 40); }, [](TReader& r) { r.ReadInteger(); }},
      {"ReadBoolean on an integer", [](TWriter& w) { w.WriteInteger(1); }, [](TReader& r) { r.ReadBoolean(); }},
      {"ReadString on an ident", [](TWriter& w) { w.WriteIdent("alLeft"); }, [](TReader& r) { r.ReadString(); }},
      {"ReadIdent on a string", [](TWriter& w) { w.WriteString(u"x"); }, [](TReader& r) { r.ReadIdent(); }},
      {"ReadListBegin on an integer", [](TWriter& w) { w.WriteInteger(0); }, [](TReader& r) { r.ReadListBegin(); }},
      {"ReadListEnd on a list", [](TWriter& w) { w.WriteListBegin(); }, [](TReader& r) { r.ReadListEnd(); }},
      {"ReadDouble on an integer", [](TWriter& w) { w.WriteInteger(3); }, [](TReader& r) { r.ReadDouble(); }},
  };
  for (const Case& c : cases) {
    StreamOf in(written(c.write));
    // NextValue only looks at the tag and does not consume it, so the read below starts at
    // position 0.
    const TValueType before = in.reader.NextValue();
    try {
      c.read(in.reader);
      ADD_FAILURE() << c.what;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Invalid property value") << c.what;
    }
    // A refused read has to put the tag back, so that the caller can still read the value as
    // another type.
    EXPECT_EQ(in.stream.getPosition(), 0) << c.what;
    EXPECT_EQ(in.reader.NextValue(), before) << c.what;
  }
}

TEST(Filer, IdentsAndTheirSpecialForms) {
  StreamOf in(written([](TWriter& w) {
    w.WriteIdent("clRed");
    // True, False and nil are recognised in any case and get tags of their own. The spelling is
    // not kept: "TRUE" reads back as "True".
    w.WriteIdent("TRUE");
    w.WriteIdent("False");
    w.WriteIdent("nil");
  }));
  EXPECT_EQ(in.stream.Memory()[0], static_cast<uint8_t>(TValueType::vaIdent));
  EXPECT_EQ(in.reader.ReadIdent(), "clRed");
  EXPECT_EQ(in.reader.NextValue(), TValueType::vaTrue);
  EXPECT_EQ(in.reader.ReadIdent(), "True");
  EXPECT_EQ(in.reader.ReadIdent(), "False");
  EXPECT_EQ(in.reader.ReadIdent(), "nil");
}

TEST(Filer, DoublesInEachFloatingForm) {
  StreamOf doubles(written([](TWriter& w) { w.WriteDouble(-0.1); }));
  // Compared exactly: -0.1 has no finite binary form, so any loss of precision on the way would
  // show.
  EXPECT_EQ(doubles.reader.ReadDouble(), -0.1);

  const Bytes single = {0x0F, 0x00, 0x00, 0xC0, 0x3F};  // 1.5f
  EXPECT_EQ(StreamOf(single).reader.ReadDouble(), 1.5);
  // Low byte first, with the mantissa's leading 1 stored: 0xA0 at its top is 1.25. The last two
  // bytes are 0xC000, the sign and the exponent 0x4000, which is 16384 - 16383 = 1, so the value
  // is -1.25 * 2.
  const Bytes extended = {0x05, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0};  // -2.5
  EXPECT_EQ(StreamOf(extended).reader.ReadDouble(), -2.5);
}

TEST(Filer, SkipValuePassesEveryKindOfValue) {
  Bytes bytes = written([](TWriter& w) {
    w.WriteInteger(5);
    w.WriteInteger(500);
    w.WriteInteger(70000);
    w.WriteInteger(int64_t{1} << 40);
    w.WriteString(u"utf8");
    w.WriteString(u"日本");
    w.WriteIdent("clRed");
    w.WriteBoolean(true);
    w.WriteDouble(1.0);
    // The inner list makes sure that its end is not taken for the end of the outer one.
    w.WriteListBegin();
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteListEnd();
    w.WriteString(u"x");
    w.WriteListEnd();
    w.WriteSet({"fBold", "fItalic"});
  });
  const Bytes others = {0x06, 0x02, 'a', 'b',                  // vaString
                        0x0C, 0x01, 0x00, 0x00, 0x00, 'c',     // vaLString
                        0x0A, 0x02, 0x00, 0x00, 0x00, 1, 2,    // vaBinary
                        0x0D,                                  // vaNil
                        0x0F, 0, 0, 0, 0,                      // vaSingle
                        0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // vaExtended
                        0x10, 0, 0, 0, 0, 0, 0, 0, 0,          // vaCurrency
                        0x11, 0, 0, 0, 0, 0, 0, 0, 0,          // vaDate
                        0x0E,                                  // vaCollection of two items:
                        0x02, 0x03, 0x01, 0x01, 'P', 0x02, 9, 0x00,  // order 3, {P = 9}
                        0x01, 0x00,                            // no order, no properties
                        0x00};
  bytes.insert(bytes.end(), others.begin(), others.end());
  bytes.insert(bytes.end(), {0x02, 42});
  StreamOf in(bytes);
  // Eleven values come from the writer and nine from the bytes above; the nested list and the
  // collection count as one each.
  for (int i = 0; i < 20; ++i) in.reader.SkipValue();
  // The 42 behind them is found only if no skip stopped short or went too far.
  EXPECT_EQ(in.reader.ReadInteger(), 42);
}

// ---- hostile input

template <typename Action>
void expectReadError(const Bytes& bytes, Action action, const char* message) {
  StreamOf in(bytes);
  try {
    action(in.reader);
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(Filer, MalformedStreamsRaiseReadErrors) {
  const auto readString = [](TReader& r) { r.ReadString(); };
  const auto skip = [](TReader& r) { r.SkipValue(); };
  // A wrong signature is a format error, while one cut short is a read error.
  expectReadError({'T', 'P', 'F', '1', 0, 0, 0}, [](TReader& r) { r.ReadSignature(); }, "Invalid stream format");
  expectReadError({'T', 'P'}, [](TReader& r) { r.ReadSignature(); }, "Stream read error");
  expectReadError({0x16}, skip, "Invalid stream format");
  expectReadError({0xFF}, [](TReader& r) { r.NextValue(); }, "Invalid stream format");
  // An empty stream must raise here: code that loops until EndOfList would otherwise not stop.
  expectReadError({}, [](TReader& r) { r.EndOfList(); }, "Stream read error");
  // Lengths far beyond the data are refused before anything is allocated.
  expectReadError({0x14, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, readString, "Stream read error");
  // The length counts 16-bit units, so the byte count is twice as large and must not overflow.
  expectReadError({0x12, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, readString, "Stream read error");
  // Two units need four bytes, and only three follow.
  expectReadError({0x12, 0x02, 0x00, 0x00, 0x00, 'a', 0, 'b'}, readString, "Stream read error");
  // 0x80000000 is negative as a signed 32-bit number and must not get past the length check that
  // way.
  expectReadError({0x0C, 0x00, 0x00, 0x00, 0x80}, readString, "Stream read error");
  expectReadError({0x0A, 0xFF, 0xFF, 0xFF, 0xFF}, skip, "Stream read error");
  expectReadError({0x12, 0xFF, 0xFF, 0xFF, 0xFF}, skip, "Stream read error");
  expectReadError({0x0B, 0x05, 'a'}, [](TReader& r) { r.ReadSet(); }, "Stream read error");
  expectReadError({0x04, 0x01, 0x00}, [](TReader& r) { r.ReadInteger(); }, "Stream read error");
  expectReadError({0x01, 0x02, 0x01}, skip, "Stream read error");
  // Each byte opens another list. The format error, rather than a read error, shows that a depth
  // limit ends the recursion before the data runs out, and so before the stack does.
  expectReadError(Bytes(100000, 0x01), skip, "Invalid stream format");
}

TEST(Filer, BinaryPropertyLengthIsChecked) {
  RegisterClass("TWidget", [](TComponent* owner) { return new TWidget(owner); });
  Bytes bytes;
  appendRaw(bytes, "TPF0");
  appendShort(bytes, "TWidget");
  appendShort(bytes, "");
  appendShort(bytes, "Blob");
  // The length claims 0x7FFFFFFF bytes with two behind it. It has to be refused before the Blob
  // reader sizes its vector by it.
  bytes.insert(bytes.end(), {0x0A, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00});
  // After an exception the caller has no pointer to delete, so freeing the half-read root is the
  // reader's task.
  expectReadError(bytes, [](TReader& r) { delete r.ReadRootComponent(nullptr); }, "Stream read error");
}

TEST(Filer, DeeplyNestedComponentsAreRejected) {
  RegisterClass("TWidget", [](TComponent* owner) { return new TWidget(owner); });
  Bytes bytes;
  appendRaw(bytes, "TPF0");
  for (int depth = 0; depth < 1000; ++depth) {
    appendShort(bytes, "TWidget");
    appendShort(bytes, "W" + std::to_string(depth));
    bytes.push_back(0x00);  // no properties, then the next level as the only child
  }
  // The data also ends too early, but the depth limit is reached first, hence the format error.
  expectReadError(bytes, [](TReader& r) { delete r.ReadRootComponent(nullptr); }, "Invalid stream format");
}

TEST_F(FilerTest, EveryTruncationFailsCleanly) {
  const Bytes full = formBytes();
  // Each shorter prefix is tried with a root of the caller's and with one the reader creates, as
  // cleaning up differs between the two.
  for (size_t length = 0; length < full.size(); ++length) {
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    StreamOf in(cut);
    TWidget root(nullptr);
    EXPECT_THROW(in.reader.ReadRootComponent(&root), EFilerError) << length;
    EXPECT_TRUE(root.getComponentState().empty()) << length;
    // Children read before the failure stay with the root, and they must not be left in a loading
    // state either.
    for (int i = 0; i < root.getComponentCount(); ++i) {
      EXPECT_TRUE(root.getComponents(i)->getComponentState().empty()) << length;
    }
    StreamOf again(cut);
    EXPECT_THROW(again.reader.ReadRootComponent(nullptr), EFilerError) << length;
  }
}

TEST_F(FilerTest, CorruptedBytesNeverCrash) {
  const Bytes full = formBytes();
  // Starts behind the four signature bytes; changing those would end the read at once.
  for (size_t at = 4; at < full.size(); ++at) {
    // Besides the limits of signed and unsigned bytes, 0x00 ends a list and 0x01 opens one. The
    // cast below turns 0xFF + 1 into 0.
    for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFF, full[at] + 1}) {
      Bytes bytes = full;
      bytes[at] = static_cast<uint8_t>(value);
      StreamOf in(bytes);
      try {
        // Some changes still give a readable stream, so success is allowed and the tree is freed.
        delete in.reader.ReadRootComponent(nullptr);
      } catch (const Exception&) {
        // Any of the library's errors is fine; crashes and leaks are not.
      }
    }
  }
}

}  // namespace
}  // namespace zorva
