/*
 * Tests the commands a board posts to its host, and that they draw the same picture on another
 * board. The encoder tests set tools, load a pending shape into DrawTimer, call a send method and
 * compare the text collected in the fixture's list. Stroke, figure and stamp encoders work from
 * that pending shape and the tools, so nothing has to be drawn first. The last test goes the whole
 * way: gestures draw, commit and send on one board, and the posts are applied in order to a second
 * one, whose composed picture must match.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/PaintMessage.h"
#include "support/BoardFakes.h"
#include "support/ImageCompare.h"
#include "support/StateCheck.h"
#include "support/TextTestSupport.h"

namespace {

using Act = std::function<void(TfmPictavo&)>;

// Windows colour values (0x00BBGGRR).
constexpr std::int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// Collects the posts of every board made by Board() in one list. The callbacks hold a pointer to
// the fixture, so these boards must not outlive the test, and a test that uses several boards has
// to clear the list itself.
class BoardSend : public BoxTextBoardTest {
 protected:
  // A board whose posts land in posts, each as "channel <name>: <text>" or
  // "private <user>: <text>".
  std::unique_ptr<TfmPictavo> Board(const std::u16string& key) {
    auto board = NewBoard(key);
    board->Poster.PostToChannel = [this](std::u16string_view channel, std::u16string_view text) {
      posts.push_back(u"channel " + std::u16string(channel) + u": " + WithoutStateCheck(text));
    };
    board->Poster.PostPrivate = [this](std::u16string_view user, std::u16string_view text) {
      posts.push_back(u"private " + std::u16string(user) + u": " + WithoutStateCheck(text));
    };
    return board;
  }

  std::vector<std::u16string> posts;
};

// The board state behind the reference commands: full alpha, black pen, white brush,
// pen width 5, border and fill.
void WorkedState(TfmPictavo& b) {
  b.SetPaintSource(true, -1, kBlack);
  b.SetPaintSource(false, -1, kWhite);
  b.sTBPenSize.SetPosition(5);
  // Position 0 is alpha 255, which the commands below carry as FF.
  b.sTBAlphaChanel.SetPosition(0);
  b.sSBBorderAndFill.SetDown(true);
}

// The command is the bare text, before WrapPaintCommand and the address of the channel or user are
// added.
struct SendCase {
  const char* name;
  Act send;
  std::u16string command;
};

TEST_F(BoardSend, EachEncoderPostsTheCommandOfTheBoardsState) {
  const SendCase cases[] = {
      {"worked pencil stroke",
       [](TfmPictavo& b) {
         // The parts in order: letter P, alpha FF, colour 000000, width 05, then four letters for
         // each point, two for x and two for y. {10, 20} is АКАФ and {40, 20} is БИАФ, with the
         // same ending for the same y.
         b.DrawTimer->SetPoints({{10, 20}, {40, 20}}, TDrawKind::Pencil, true);
         b.SendStroke();
       },
       u"PFF00000005АКАФБИАФ"},
      {"a click: one point, 15 characters",
       [](TfmPictavo& b) {
         b.DrawTimer->SetPoints({{10, 20}}, TDrawKind::Pencil, true);
         b.SendStroke();
       },
       u"PFF00000005АКАФ"},
      {"line: the shape's two ends, not the points left from a stroke",
       [](TfmPictavo& b) {
         // The stroke's points are loaded first and must not leak into the line. Size 0 is given
         // with the shape, yet the command says 05, so the width comes from the slider.
         b.DrawTimer->SetPoints({{1, 2}, {3, 4}, {5, 6}}, TDrawKind::Pencil, true);
         b.DrawTimer->SetShape(10, 20, 40, 20, 0, TDrawKind::Line);
         b.SendStroke();
       },
       u"PFF00000005АКАФБИАФ"},
      {"brush stroke carries the brush index, not the pen width",
       [](TfmPictavo& b) {
         // The brush index takes the place of the width and is hexadecimal like it: 11 is 0B. The
         // second point shows that coordinates left of and above the picture can be sent.
         b.SetBrush(*b.BrushBitmap, 11, true);
         b.DrawTimer->SetPoints({{100, 50}, {-1, -32}}, TDrawKind::Brush, true);
         b.SendStroke();
       },
       u"BFF0000000BГДБТАїїА"},
      {"worked rectangle",
       [](TfmPictavo& b) {
         // After the alpha come both colours, pen then brush, one digit for the figure style and
         // two for the border width: 2 and 05 here. The two corners end the command.
         b.DrawTimer->SetShape(10, 20, 100, 50, 5, TDrawKind::Rectangle);
         b.SendFigure();
       },
       u"RFF000000FFFFFF205АКАФГДБТ"},
      {"ellipse with the right button, fill only, transparent, widest border",
       [](TfmPictavo& b) {
         // Swapping puts the white brush colour before the black pen colour. The slider at 200
         // gives alpha 55, hexadecimal 37, the fill style is 0, and the border width 16 is written
         // as 10.
         b.SwapSources = true;
         b.sSBFill.SetDown(true);
         b.sTBAlphaChanel.SetPosition(200);
         b.sTBPenSize.SetPosition(16);
         b.DrawTimer->SetShape(-1, 0, 799, 599, 16, TDrawKind::Ellipse);
         b.SendFigure();
       },
       u"E37FFFFFF000000010АїААШЯТЧ"},
      {"figure border only",
       [](TfmPictavo& b) {
         b.sSBBorder.SetDown(true);
         b.DrawTimer->SetShape(10, 20, 100, 50, 5, TDrawKind::Rectangle);
         b.SendFigure();
       },
       u"RFF000000FFFFFF105АКАФГДБТ"},
      {"stamp: size given with the shape, the stamp image's index",
       [](TfmPictavo& b) {
         // Only the first point is sent, so the 7, 7 leaves no trace. Size 16 becomes 10 although
         // the slider stands at 5, and image 24 becomes 18.
         b.SetStampImage(*b.StampBitmap, 24, true);
         b.DrawTimer->SetShape(100, 50, 7, 7, 16, TDrawKind::Stamp);
         b.SendStamp();
       },
       u"SFF0000001018ГДБТ"},
      {"worked fill",
       [](TfmPictavo& b) {
         // The colour keeps its Windows byte order in the text, so red is written as 0000FF.
         b.SetPaintSource(true, -1, kRed);
         b.SendFill(100, 50);
       },
       u"FFF0000FFГДБТ"},
      {"fill with a texture, the secondary source by the right button",
       [](TfmPictavo& b) {
         // A texture fills the six places of a colour: T, the index in hexadecimal (14 is 0E),
         // then FFF. The alpha FF stands before it as usual.
         b.SetPaintSource(false, 14, 0);
         b.SwapSources = true;
         b.SendFill(0, 0);
       },
       u"FFFT0EFFFАААА"},
      {"worked text",
       [](TfmPictavo& b) {
         // After the colour come one digit for the font style, one for the font's place in the
         // list and two for the size: 3, 5 and 0E for 14. The text stands between two added
         // spaces.
         b.SetPaintSource(true, -1, kBlue);
         b.SendText(Font(u"Tahoma", 14, true, true, false), u"Hi", 100, 50);
       },
       u"TFFFF0000350EГДБТ Hi "},
      {"text untrimmed; font named in other letter case; underline; largest size",
       [](TfmPictavo& b) {
         // Underline alone gives style 4, and size 72 is 48 in hexadecimal. The text's own spaces
         // stay inside the two added ones, so " a " ends up with two spaces on either side. Slider
         // position 1 gives alpha 254, or FE.
         b.sTBAlphaChanel.SetPosition(1);
         b.SendText(Font(u"verdana", 72, false, false, true), u" a ", 0, 599);
       },
       u"TFE0000004848ААТЧ  a  "},
      {"clear", [](TfmPictavo& b) { b.SendClear(); }, u"CLBRD"},
      {"undo", [](TfmPictavo& b) { b.SendUndoRedo(true); }, u"UNDO"},
      {"redo", [](TfmPictavo& b) { b.SendUndoRedo(false); }, u"REDO"},
  };
  for (const std::u16string key : {u"#room", u"&Боб"}) {
    // A key that begins with & stands for a private board: the post goes to the user named after
    // the sign. Other keys go to the channel, with the whole key as its name.
    const std::u16string to = key[0] == u'&' ? u"private Боб: " : u"channel #room: ";
    for (const SendCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Each case gets a new board, since the tool settings and pending shape of one case would
      // change the command of the next.
      auto board = Board(key);
      WorkedState(*board);
      posts.clear();
      c.send(*board);
      // Comparing the whole list also proves that exactly one post was made, and to the right
      // place.
      EXPECT_EQ(posts, std::vector<std::u16string>{to + WrapPaintCommand(c.command)});
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(BoardSend, TextNamesTheFontByItsPlaceInTheFontList) {
  auto board = Board(u"#room");
  WorkedState(*board);
  const auto& names = board->sCBFontName.Items;
  ASSERT_EQ(names.size(), 9u);
  // The loop runs one step past the list, so i goes from 0 to 9. The place is written as a single
  // digit, which holds only while the list has at most nine fonts.
  for (std::size_t i = 0; i <= names.size(); ++i) {
    // One past the list: a font no receiver can name is sent as 9.
    const std::u16string name = i < names.size() ? names[i] : u"Wingdings";
    SCOPED_TRACE(i);
    posts.clear();
    board->SendText(Font(name.c_str(), 8), u"x", 0, 0);
    // Asserted because posts[0] is read next.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], u"channel #room: " +
                            WrapPaintCommand(u"TFF0000000" + std::u16string(1, char16_t(u'0' + i)) + u"08АААА x "));
  }
}

TEST_F(BoardSend, NothingIsSentWhereThereIsNothingToDraw) {
  const std::pair<const char*, Act> cases[] = {
      {"blank text", [](TfmPictavo& b) { b.SendText(b.PreviewBitmap().Font, u"   ", 10, 10); }},
      {"empty text", [](TfmPictavo& b) { b.SendText(b.PreviewBitmap().Font, u"", 10, 10); }},
      {"text of control characters and spaces",
       [](TfmPictavo& b) { b.SendText(b.PreviewBitmap().Font, u"\t \x01\x1F", 10, 10); }},
      {"stroke on a board that never drew one", [](TfmPictavo& b) { b.SendStroke(); }},
      {"stroke of a stamp",
       [](TfmPictavo& b) {
         // Points from an earlier stroke are still loaded, so the refusal has to come from the
         // kind of the pending shape and not from an empty list.
         b.DrawTimer->SetPoints({{1, 1}}, TDrawKind::Pencil, true);
         b.DrawTimer->SetShape(10, 10, 0, 0, 5, TDrawKind::Stamp);
         b.SendStroke();
       }},
      {"stroke of a rectangle",
       [](TfmPictavo& b) {
         b.DrawTimer->SetShape(10, 10, 20, 20, 5, TDrawKind::Rectangle);
         b.SendStroke();
       }},
      {"stroke of an ellipse",
       [](TfmPictavo& b) {
         b.DrawTimer->SetShape(10, 10, 20, 20, 5, TDrawKind::Ellipse);
         b.SendStroke();
       }},
      {"stroke of a text",
       [](TfmPictavo& b) {
         b.DrawTimer->SetText(10, 10, u"abc", false);
         b.SendStroke();
       }},
      {"figure of a pencil stroke",
       [](TfmPictavo& b) {
         b.DrawTimer->SetPoints({{10, 10}, {20, 20}}, TDrawKind::Pencil, true);
         b.SendFigure();
       }},
      {"figure of a brush stroke",
       [](TfmPictavo& b) {
         b.DrawTimer->SetPoints({{10, 10}, {20, 20}}, TDrawKind::Brush, true);
         b.SendFigure();
       }},
      {"figure of a stamp",
       [](TfmPictavo& b) {
         b.DrawTimer->SetShape(10, 10, 20, 20, 5, TDrawKind::Stamp);
         b.SendFigure();
       }},
      {"figure of a text",
       [](TfmPictavo& b) {
         b.DrawTimer->SetText(10, 10, u"abc", false);
         b.SendFigure();
       }},
      {"figure of a line",
       [](TfmPictavo& b) {
         b.DrawTimer->SetShape(10, 10, 20, 20, 0, TDrawKind::Line);
         b.SendFigure();
       }},
  };
  // The encoders are called directly, so each must decide by itself that the pending shape is not
  // its own. A wrong guess would post a command that draws something else on the receivers.
  for (const auto& [name, send] : cases) {
    SCOPED_TRACE(name);
    auto board = Board(u"#room");
    send(*board);
    EXPECT_TRUE(posts.empty()) << posts.size();
  }
}

TEST_F(BoardSend, ABoardWithoutItsHostLinkPostsNothingAndPostingFailuresReachTheCaller) {
  const Act encoders[] = {
      [](TfmPictavo& b) { b.SendFill(1, 2); },
      [](TfmPictavo& b) { b.SendClear(); },
      [](TfmPictavo& b) {
        b.DrawTimer->SetShape(1, 2, 3, 4, 5, TDrawKind::Rectangle);
        b.SendFigure();
      },
  };
  for (const Act& send : encoders) {
    // A private board with only the channel call: nothing goes to a channel named "&Боб".
    auto lonely = NewBoard(u"&Боб");
    int channelPosts = 0;
    // The private call is left unset. A missing link must be passed over in silence, without
    // falling back to the channel call.
    lonely->Poster.PostToChannel = [&](std::u16string_view, std::u16string_view) { ++channelPosts; };
    EXPECT_NO_THROW(send(*lonely));
    EXPECT_EQ(channelPosts, 0);

    auto failing = NewBoard(u"#room");
    failing->Poster.PostToChannel = [](std::u16string_view, std::u16string_view) { throw Exception(u"host gone"); };
    // A link that exists but fails is different: the exception passes through the encoder to its
    // caller, and the error list stays empty.
    EXPECT_THROW(send(*failing), Exception);
  }
  EXPECT_TRUE(errors.empty());
}

// ---- Sender and receiver agree ----------------------------------------------------------

// The local half of each gesture as the board's handlers end it: the pending shape drawn,
// committed and sent.
void Stroke(TfmPictavo& b, TDrawKind kind, const std::vector<TPoint>& points) {
  b.DrawTimer->SetPoints(points, kind, true);
  // Draws the pending points at once instead of waiting for a timer tick, so the commit below
  // takes the whole stroke.
  b.DrawTimer->Flush();
  b.SendStroke();
  b.CommitPreview();
}

void Shape(TfmPictavo& b, TDrawKind kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // A line is loaded with size 0, because its width is taken from the slider when it is sent. The
  // other shapes carry the slider's value with them.
  b.DrawTimer->SetShape(x1, y1, x2, y2, kind == TDrawKind::Line ? 0 : b.sTBPenSize.Position(), kind);
  b.DrawTimer->Flush();
  b.CommitPreview();
  // At most one of the three sends applies, chosen by the kind. Sending after the commit works
  // because the pending shape is still held by DrawTimer.
  if (kind == TDrawKind::Stamp) b.SendStamp();
  if (kind == TDrawKind::Rectangle || kind == TDrawKind::Ellipse) b.SendFigure();
  if (kind == TDrawKind::Line) b.SendStroke();
}

void Fill(TfmPictavo& b, std::int32_t x, std::int32_t y) {
  // The region is found in the composed picture but painted into the preview, so the fill becomes
  // an operation of its own that can be undone. The returned rectangle is what the preview reports
  // as changed.
  b.PreviewDrawn(b.Graphics().FloodFill(x, y, 20, b.ComposedPicture(), b.PreviewBitmap(), b.ActivePenTexture()));
  b.CommitPreview();
  b.SendFill(x, y);
}

void Text(TfmPictavo& b, const TFont32& font, const std::u16string& text, std::int32_t x, std::int32_t y) {
  // The font has to be in the preview before the text is drawn. The same font is then sent, so
  // both sides use one setting.
  b.PreviewBitmap().Font = font;
  b.DrawTimer->SetText(x, y, text, false);
  b.DrawTimer->Flush();
  b.SendText(b.PreviewBitmap().Font, text, x, y);
  b.CommitPreview();
}

void Clear(TfmPictavo& b) {
  // A clear must cover everything, so it ignores the transparency slider. With a lower alpha the
  // old drawing would show through the white.
  b.PreviewBitmap().MasterAlpha = 255;
  b.PreviewBitmap().Clear(clWhite32);
  b.PreviewDrawn(b.PreviewBitmap().BoundsRect());
  b.CommitPreview();
  b.SendClear();
}

struct AgreeCase {
  const char* name;
  Act gesture;  // sets the sender's tools, draws and sends
};

TEST_F(BoardSend, WhatABoardSendsDrawsOnTheReceiverWhatTheSenderShows) {
  const AgreeCase cases[] = {
      {"pencil with a texture, transparent",
       [](TfmPictavo& b) {
         b.SetPaintSource(true, 5, 0);
         b.sTBAlphaChanel.SetPosition(100);
         b.sTBPenSize.SetPosition(7);
         Stroke(b, TDrawKind::Pencil, {{50, 60}, {120, 90}, {200, 40}, {260, 250}, {180, 300}});
       }},
      {"pencil click",
       [](TfmPictavo& b) {
         Stroke(b, TDrawKind::Pencil, {{300, 310}});
       }},
      {"brush with the right button",
       [](TfmPictavo& b) {
         b.SetPaintSource(false, -1, kRed);
         b.SetBrush(*b.BrushBitmap, 4, true);
         b.SwapSources = true;
         Stroke(b, TDrawKind::Brush, {{100, 500}, {400, 320}, {700, 520}});
       }},
      {"line leaving the picture",
       [](TfmPictavo& b) {
         b.sTBPenSize.SetPosition(3);
         // Both ends lie outside the 800 by 600 picture, so the receiver must get them unclipped
         // to draw the same slope.
         Shape(b, TDrawKind::Line, -30, 100, 300, 620);
       }},
      {"rectangle border and fill with the right button",
       [](TfmPictavo& b) {
         b.SetPaintSource(true, -1, kBlue);
         b.SetPaintSource(false, 2, 0);
         b.sSBBorderAndFill.SetDown(true);
         b.sTBPenSize.SetPosition(4);
         b.SwapSources = true;
         Shape(b, TDrawKind::Rectangle, 150, 100, 500, 350);
       }},
      {"ellipse fill only with a texture, transparent",
       [](TfmPictavo& b) {
         b.SetPaintSource(false, 9, 0);
         b.sSBFill.SetDown(true);
         b.sTBAlphaChanel.SetPosition(150);
         // The corners are given from bottom right to top left, so the receiver has to cope with
         // that order too.
         Shape(b, TDrawKind::Ellipse, 620, 580, 330, 260);
       }},
      {"ellipse border only",
       [](TfmPictavo& b) {
         b.sSBBorder.SetDown(true);
         b.sTBPenSize.SetPosition(16);
         Shape(b, TDrawKind::Ellipse, 40, 40, 300, 200);
       }},
      {"stamp",
       [](TfmPictavo& b) {
         b.SetStampImage(*b.StampBitmap, 9, true);
         b.sTBPenSize.SetPosition(6);
         Shape(b, TDrawKind::Stamp, 400, 300, 0, 0);
       }},
      {"fill inside the ring, transparent",
       [](TfmPictavo& b) {
         b.SetPaintSource(true, -1, kRed);
         b.sTBAlphaChanel.SetPosition(100);
         // The ring spans 200 to 600 and 150 to 450, so (400, 300) is its centre. The outside fill
         // starts at (5, 5) instead.
         Fill(b, 400, 300);
       }},
      {"fill outside the ring with a texture",
       [](TfmPictavo& b) {
         b.SetPaintSource(true, 12, 0);
         Fill(b, 5, 5);
       }},
      {"text",
       [](TfmPictavo& b) {
         b.SetPaintSource(true, -1, kBlue);
         Text(b, Font(u"Courier New", 20, true, false, true), u"Hello, board", 250, 280);
       }},
      {"clear", [](TfmPictavo& b) { Clear(b); }},
      {"clear, then undo",
       [](TfmPictavo& b) {
         Clear(b);
         b.Undo(true);
       }},
      {"stroke, undo, redo",
       [](TfmPictavo& b) {
         Stroke(b, TDrawKind::Pencil, {{10, 590}, {790, 10}});
         // With true these steps are posted as well, so the receiver repeats the same four history
         // moves.
         b.Undo(true);
         b.Redo(true);
         b.Undo(true);
         b.Redo(true);
       }},
  };
  for (const AgreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sender = Board(u"#room");
    // The receiver comes from NewBoard and has no recording callbacks, so nothing it does can add
    // to the list being replayed.
    auto receiver = NewBoard(u"#room");
    // The receiver's own tools must not matter.
    receiver->SetPaintSource(true, 7, 0);
    receiver->SetPaintSource(false, -1, kBlue);
    receiver->sTBPenSize.SetPosition(12);
    receiver->sTBAlphaChanel.SetPosition(60);
    receiver->SwapSources = true;

    // Both boards hold a black ring first, so fills have a region to fill.
    WorkedState(*sender);
    // Overrides the style and width of WorkedState. Each gesture starts from a black pen of width
    // 3, border only and full alpha, and sets just what it needs to differ.
    sender->sSBBorder.SetDown(true);
    sender->sTBPenSize.SetPosition(3);
    // Cleared before the ring is drawn, so the ring's own command is replayed first and the
    // receiver has the same region to fill.
    posts.clear();
    Shape(*sender, TDrawKind::Ellipse, 200, 150, 600, 450);
    c.gesture(*sender);

    ASSERT_FALSE(posts.empty());
    const std::u16string prefix = u"channel #room: ";
    for (const std::u16string& post : posts) {
      // Checked before cutting, since removing the prefix from a post with another address would
      // leave a damaged command.
      ASSERT_EQ(post.substr(0, prefix.size()), prefix);
      receiver->ApplyPaintMessage(post.substr(prefix.size()));
    }
    // The pictures alone do not prove equal histories. After "clear, then undo" both boards must
    // hold one operation to undo, the ring, and one to redo, the clear.
    EXPECT_EQ(receiver->UndoCount(), sender->UndoCount());
    EXPECT_EQ(receiver->lRedo().size(), sender->lRedo().size());
    EXPECT_TRUE(SameImage(receiver->ComposedPicture(), sender->ComposedPicture()));
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
