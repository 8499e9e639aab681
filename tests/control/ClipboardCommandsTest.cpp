// Copy, cut and paste through the process's clipboard: streams, column blocks with their
// marker, plain text without style codes, and the edit messages that obey ReadOnly.
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "platform/services/Clipboard.h"
#include "platform/window/Messages.h"

namespace zorva {
namespace {

// Runs the memo's clipboard commands against an in-memory device and compares three things: the
// device's text, its block marker and the memo's text afterwards. The ClipboardCommands fixture
// installs the device, so a test can also plant content with SetContent before pasting. Direct
// calls such as CopyToClipboard and window messages sent through send() are both covered; the
// messages also report by their result whether they acted.
const AnsiString kBlockFormat = "Borland IDE Block Type";

struct ClipboardCommands : test::PaintFixture {
  std::shared_ptr<TMemoryClipboardDevice> device = std::make_shared<TMemoryClipboardDevice>();
  // Declared after device because it is initialised from it; members are built in order of
  // declaration.
  TClipboardDeviceScope inMemory{device};
  ClipboardCommands() {
    memo.setWordWrap(false);
    memo.HandleNeeded();
  }
  void select(int32_t start, int32_t length) {
    // The start goes first because the length is counted from it.
    memo.setSelStart(start);
    memo.setSelLength(length);
  }
  void withOption(TZorvaMemoOption option, bool on) {
    // Starts from the current options so that the others keep their state.
    TZorvaMemoOptions options = memo.getOptions();
    if (on) options.include(option);
    else options.exclude(option);
    memo.setOptions(options);
  }
  intptr_t send(uint32_t msg) { return memo.Perform(msg, 0, 0); }
};

TEST_F(ClipboardCommands, CopyCutAndPasteAStreamSelection) {
  memo.setText(u"one two\r\nthree");
  // A line break counts as two characters: the 7 from offset 4 are "two", the break and "th".
  select(4, 7);
  memo.CopyToClipboard();
  EXPECT_EQ(device->GetText(), u"two\r\nth");
  EXPECT_FALSE(device->HasFormat(kBlockFormat));
  memo.CutToClipboard();
  EXPECT_EQ(memo.getText(), u"one ree");
  memo.setSelStart(memo.getCharCount());
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.getText(), u"one reetwo\r\nth");
  EXPECT_EQ(memo.getSelStart(), memo.getCharCount()) << "the caret after the pasted text";
  memo.Undo();
  EXPECT_EQ(memo.getText(), u"one ree") << "the paste is one undo step";
}

TEST_F(ClipboardCommands, NothingSelectedCopiesAndCutsNothing) {
  memo.setText(u"abc");
  // Planted text shows that an empty selection leaves the clipboard alone instead of clearing it.
  device->SetContent({u"kept", {}});
  memo.setSelStart(1);
  memo.CopyToClipboard();
  memo.CutToClipboard();
  EXPECT_EQ(device->GetText(), u"kept");
  EXPECT_EQ(memo.getText(), u"abc");
  device->SetContent({});
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.getText(), u"abc") << "a clipboard without text pastes nothing";
}

TEST_F(ClipboardCommands, AColumnBlockIsMarkedAndPastesAsABlockOnlyWithBlockSelection) {
  withOption(zmoBlockSelection, true);
  memo.setText(u"abcdef\r\nabcdef\r\nxy\r\nxy");
  memo.SelectBlock(1, 0, 3, 1);
  memo.CopyToClipboard();
  EXPECT_EQ(device->GetText(), u"bc\r\nbc\r\n");
  EXPECT_EQ(device->GetFormatData(kBlockFormat), std::optional<std::string>(std::string(1, '\x02')));

  memo.setSelStart(16);  // column 0 of "xy" on line 2: the block flag stays with no selection
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.getText(), u"abcdef\r\nabcdef\r\nbcxy\r\nbcxy") << "each line at the same column";

  withOption(zmoBlockSelection, false);
  memo.setSelStart(0);
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.getText(), u"bc\r\nbc\r\nabcdef\r\nabcdef\r\nbcxy\r\nbcxy") << "without the option: ordinary lines";
}

TEST_F(ClipboardCommands, AMarkerOfAnotherValuePastesAsText) {
  withOption(zmoBlockSelection, true);
  memo.setText(u"abc\r\nabc");
  device->SetContent({u"X\r\nY", {{kBlockFormat, std::string(1, '\x01')}}});
  memo.setSelStart(1);
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.getText(), u"aX\r\nYbc\r\nabc");
}

TEST_F(ClipboardCommands, PlainClipboardDropsTheStyleCodes) {
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \x02 escape.
  memo.setText(u"a\x02" u"bold\x02 c");
  select(0, memo.getCharCount());
  memo.CopyToClipboard();
  EXPECT_EQ(device->GetText(), u"a\x02" u"bold\x02 c") << "codes travel by default";
  withOption(zmoPlainClipboard, true);
  memo.CopyToClipboard();
  EXPECT_EQ(device->GetText(), u"abold c");
}

TEST_F(ClipboardCommands, EditMessagesObeyReadOnly) {
  memo.setText(u"abc");
  select(0, 2);
  memo.setReadOnly(true);
  device->SetContent({u"new", {}});
  EXPECT_EQ(send(WM_CUT), 0);
  EXPECT_EQ(send(WM_PASTE), 0);
  EXPECT_EQ(memo.getText(), u"abc");
  EXPECT_EQ(send(WM_COPY), 1) << "copying reads only";
  EXPECT_EQ(device->GetText(), u"ab");

  memo.setReadOnly(false);
  EXPECT_EQ(send(WM_CUT), 1);
  EXPECT_EQ(memo.getText(), u"c");
  // Set after the cut, so there is a step to undo and the refusal is not just an empty history.
  memo.setReadOnly(true);
  EXPECT_EQ(send(WM_UNDO), 0);
  EXPECT_EQ(memo.getText(), u"c");
  memo.setReadOnly(false);
  EXPECT_EQ(send(WM_UNDO), 1);
  EXPECT_EQ(memo.getText(), u"abc");
}

TEST_F(ClipboardCommands, TheSelectionBufferOffersTheSelectionAsItIsWhenRead) {
  memo.setText(u"hello world");
  select(0, 5);  // a new selection is offered
  // Replaces the offer made by the first selection. Nothing is copied here, so the text read next
  // comes from the selection alone.
  select(6, 5);
  EXPECT_EQ(device->GetSelectionText(), u"world");
  memo.PasteSelectionBuffer(0);
  EXPECT_EQ(memo.getText(), u"worldhello world") << "read before the caret moves away from it";
}

}  // namespace
}  // namespace zorva
