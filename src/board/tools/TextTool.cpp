#include "board/tools/TextTool.h"

#include "board/Pictavo.h"

namespace {

// numerator / denominator rounded to the nearest integer, halves to even.
std::int32_t RoundHalfEven(std::int32_t numerator, std::int32_t denominator) {
  std::int32_t q = numerator / denominator;
  std::int32_t r = numerator % denominator;
  if (r < 0) {
    --q;
    r += denominator;
  }
  if (2 * r > denominator || (2 * r == denominator && (q & 1) != 0)) ++q;
  return q;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

void TTextTool::MouseDown(const TDrawAreaMouse& mouse) {
  TfmPictavo& b = board_;
  b.Drawing = false;
  b.DrawKind = TDrawKind::Text;
  b.TextButton = static_cast<std::uint8_t>(mouse.Button);
  b.TextEditing = true;
  b.TextAttrOnChange(nullptr);
  // The point pressed is the middle of the line's height.
  b.StartY = mouse.Y - RoundHalfEven(b.TextLineHeight(), 2);
  b.RefreshTextPreview(true);
}

void TTextTool::KeyPress(char16_t& key) {
  TfmPictavo& b = board_;
  if (!b.TextEditing) return;
  if (key == u'\r') {
    const std::int32_t h = b.TextLineHeight();
    std::int32_t nextY = b.StartY + RoundHalfEven(3 * h, 2);
    if (nextY >= TfmPictavo::PictureHeight) nextY = RoundHalfEven(h, 2);  // wraps to the top
    b.TextEditing = false;
    b.RefreshTextPreview(false);
    b.DrawTimer->Flush();
    // A blank line sends nothing but is committed all the same.
    b.CommitPreview();
    b.SendText(b.PreviewBitmap().Font, b.TypedText, b.StartX, b.StartY);
    b.TypedText.clear();
    b.iDrawAreaMouseDown(static_cast<TMouseButton>(b.TextButton), {}, b.StartX, nextY);
  } else if (key == u'\x1B') {
    b.TextEditing = false;
    b.DiscardPreview();
    b.TypedText.clear();
  } else {
    std::u16string& text = b.TypedText;
    if (key >= u' ') {
      text += key;
    } else if (key == u'\b' && !text.empty()) {
      // A character beyond the first plane is two units: both go.
      const bool pair = text.size() >= 2 && IsLowSurrogate(text.back()) && IsHighSurrogate(text[text.size() - 2]);
      text.erase(text.size() - (pair ? 2 : 1));
    }
    b.RefreshTextPreview(true);
  }
  key = TakenKey;
}
