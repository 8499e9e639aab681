/*
 * Writes a component that holds a string list to a memory stream, reads it back into a second
 * component and compares the lists. The list travels as a persistent property which the component
 * defines itself.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Reader.h"
#include "platform/core/StringList.h"
#include "platform/core/Writer.h"

namespace zorva {
namespace {

class TListOwner : public TComponent {
 public:
  explicit TListOwner(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TListOwner"; }
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    // Serves both writing and reading, so the property name matches on both sides.
    filer.DefinePersistent("Items", &items);
  }
  TStringList items;
};

TEST(StringsStreaming, StringsPropertyRoundTripsInsideAComponent) {
  TListOwner source(nullptr);
  source.items.Add(u"first");
  source.items.Add(u"");
  source.items.Add(u"Grüße");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&source);

  TListOwner copy(nullptr);
  // Must vanish, since reading replaces the lines instead of appending.
  copy.items.Add(u"replaced");
  stream.setPosition(0);
  TReader(stream).ReadRootComponent(&copy);
  EXPECT_TRUE(copy.items.Equals(source.items));

  TListOwner empty(nullptr);
  TMemoryStream emptyStream;
  TWriter(emptyStream).WriteRootComponent(&empty);
  EXPECT_LT(emptyStream.getSize(), stream.getSize() - 10) << "an empty list stores no property";
}

}  // namespace
}  // namespace zorva
