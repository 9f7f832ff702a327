// Saving and copying the picture as shown, and clearing it for everyone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BmpFile.h"
#include "support/BoardGestures.h"
#include "support/ImageCompare.h"

namespace {

using namespace gestures;
using PictureExport = DrawingBoardTest;

// A stroke committed and a text being typed, whose preview the export includes.
void StrokeAndTyping(TfmPictavo& b) {
  // The stroke becomes one history entry; the one-point drag further down only places the text at
  // (100, 300).
  Drag(b, {{10, 20}, {300, 200}});
  Select(b, b.sSBText);
  b.sTBFontSize.SetPosition(30);
  Drag(b, {{100, 300}});
  Type(b, u"typed");
  // Runs the pending drawing now, so that the typed letters are in the preview before anything
  // reads the picture.
  b.DrawTimer->Flush();
}

TEST_F(PictureExport, SaveWritesTheShownPictureAsBmpWhateverTheName) {
  struct Case {
    std::u16string typed, written;
  };
  // The extension is added only when the last part of the path has none: the dot in "my.pictures"
  // does not count, and a typed .png stays although the bytes are BMP.
  const Case cases[] = {
      {u"C:\\pictures\\board", u"C:\\pictures\\board.bmp"},
      {u"C:\\pictures\\board.bmp", u"C:\\pictures\\board.bmp"},
      {u"C:\\pictures\\board.png", u"C:\\pictures\\board.png"},
      {u"C:\\my.pictures\\board", u"C:\\my.pictures\\board.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    auto board = Sender();
    StrokeAndTyping(*board);
    // The view is shared by the whole loop; without this the counts of one dialog and one file
    // would fail from the second case on.
    view.files.clear();
    view.saveDialogs.clear();
    view.saveAnswer = c.typed;
    // Down as a click leaves it, so that the check at the end shows the handler raising it again.
    board->sSBSave.SetDown(true);
    board->sSBSaveClick(&board->sSBSave);
    ASSERT_EQ(view.saveDialogs.size(), 1u);
    EXPECT_EQ(view.saveDialogs[0].Filter, u"Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(view.saveDialogs[0].DefaultExtension, u"bmp");
    ASSERT_EQ(view.files.size(), 1u);
    ASSERT_EQ(view.files.count(c.written), 1u);
    const std::string& file = view.files[c.written];
    EXPECT_EQ(file, BmpFile(board->ComposedPicture()));
    // The text being typed is in it.
    EXPECT_NE(board->ComposedPicture().Pixel(110, 300), board->Picture().Pixel(110, 300));
    EXPECT_FALSE(board->sSBSave.Down());
  }
}

TEST_F(PictureExport, TheBmpHeadersDescribeA32BitPictureBottomUp) {
  TBitmap32 picture(3, 2, clWhite32);
  picture.Pixel(0, 1) = Color32(0x11, 0x22, 0x33);
  const std::string file = BmpFile(picture);
  // 14 bytes of file header and 40 of info header make 54, then 3 * 2 pixels of 4 bytes: 78 in
  // all. Rows of 4-byte pixels need no padding.
  ASSERT_EQ(file.size(), 54u + 3 * 2 * 4);
  EXPECT_EQ(file.substr(0, 2), "BM");
  // Reads a little-endian number. Each char goes through uint8_t first, since a negative char
  // would fill the upper bits with ones.
  auto le = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(file[at])) | std::uint32_t(std::uint8_t(file[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(file[at + 2])) << 16 | std::uint32_t(std::uint8_t(file[at + 3])) << 24;
  };
  EXPECT_EQ(le(2), file.size());
  EXPECT_EQ(le(10), 54u);
  EXPECT_EQ(le(18), 3u);
  // The height is positive, which in a BMP means that the rows are stored bottom-up.
  EXPECT_EQ(le(22), 2u);
  EXPECT_EQ(std::uint8_t(file[28]), 32);
  // The first row of the file is the picture's last: blue, green, red, alpha.
  EXPECT_EQ(file.substr(54, 4), std::string("\x33\x22\x11\xFF", 4));
}

TEST_F(PictureExport, ACancelledDialogOrAFailedWriteChangesNothing) {
  auto board = Sender();
  Drag(*board, {{10, 20}, {300, 200}});
  const TBitmap32 before = board->ComposedPicture();
  posts.clear();
  // An empty optional plays the cancelled dialog, which must end without a message; the failed
  // write after it shows the writer's text, once.
  view.saveAnswer.reset();
  board->sSBSaveClick(&board->sSBSave);
  EXPECT_TRUE(view.files.empty());
  EXPECT_TRUE(view.boxes.empty());
  view.saveAnswer = u"Z:\\nowhere\\board.bmp";
  view.failWrite = u"Не удалось записать файл \"Z:\\nowhere\\board.bmp\": Access denied";
  board->sSBSaveClick(&board->sSBSave);
  EXPECT_EQ(view.boxes, std::vector<std::u16string>{view.failWrite});
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(board->UndoCount(), 1);
  EXPECT_TRUE(SameImage(board->ComposedPicture(), before));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PictureExport, CopyPutsTheShownPictureOnTheClipboard) {
  auto board = Sender();
  StrokeAndTyping(*board);
  board->sSBCopy.SetDown(true);
  board->sSBCopyClick(&board->sSBCopy);
  ASSERT_EQ(view.clipboard.size(), 1u);
  EXPECT_TRUE(SameImage(view.clipboard[0], board->ComposedPicture()));
  EXPECT_FALSE(board->sSBCopy.Down());
  // A clipboard another program holds: the failure goes on to the caller, the button up.
  view.failClipboard = true;
  board->sSBCopy.SetDown(true);
  EXPECT_THROW(board->sSBCopyClick(&board->sSBCopy), Exception);
  EXPECT_FALSE(board->sSBCopy.Down());
}

TEST_F(PictureExport, ClearingAsksThenPaintsOpaqueWhiteThatCanBeUndone) {
  auto board = Sender();
  Drag(*board, {{10, 20}, {300, 200}});
  // Transparency 200 gives the tool an alpha of 255 - 200 = 55. A clear painted with that would
  // let the stroke show through, so it must use 255 while the preview keeps 55.
  board->sTBAlphaChanel.SetPosition(200);
  const TBitmap32 drawn = board->ComposedPicture();
  posts.clear();
  // The caption begins with the Latin O.
  const std::u16string box = u"Oчистка Pictavo: Вы уверены что желаете очистить Доску?";
  // The Cyrillic letter looks the same, so this fails if the literal above is ever retyped with
  // it.
  ASSERT_EQ(box[0], u'O');

  view.confirmAnswer = false;
  view.focused.clear();
  board->sSBCleanClick(&board->sSBClean);
  EXPECT_EQ(view.boxes, std::vector<std::u16string>{box});
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(board->UndoCount(), 1);
  EXPECT_EQ(view.focused, std::vector<std::u16string>{u"iDrawArea"});

  view.confirmAnswer = true;
  board->sSBCleanClick(&board->sSBClean);
  EXPECT_EQ(posts, std::vector<std::u16string>{u"CLBRD"});
  EXPECT_EQ(board->UndoCount(), 2);
  EXPECT_TRUE(AllOf(board->ComposedPicture(), clWhite32));
  EXPECT_EQ(board->HistoryBitmap(3).MasterAlpha, 255);
  EXPECT_EQ(board->PreviewBitmap().MasterAlpha, 55);
  EXPECT_EQ(view.focused.back(), u"iDrawArea");

  // One undo takes back the whole clear, which moves to the redo list.
  Shortcut(*board, 'Z');
  EXPECT_TRUE(SameImage(board->ComposedPicture(), drawn));
  EXPECT_EQ(board->lRedo().size(), 1u);
}

}  // namespace
