#pragma once
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/Color32.h"

// The board's art as Windows objects. They are made at run time from the pixels the art
// generator draws (32 bits with alpha, and a mask for what is wholly transparent) rather
// than loaded from resources: both builds show the same pixels, the tests check them
// natively, and the build needs no step that writes pictures. Nobody outside the plug-in
// loads them by resource name, so nothing is lost by carrying none.

// An icon or a cursor made with CreateIconIndirect, and an image list: destroyed with
// their owner.
struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
struct ImageListDeleter {
  void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};
using UniqueImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

// Pictures as TColor32 pixels, rows from the top. Each gives an empty owner on failure.
UniqueIcon CreateIconFromPixels(int width, int height, std::span<const TColor32> pixels);
UniqueIcon CreateCursorFromPixels(int width, int height, std::span<const TColor32> pixels, POINT hotSpot);
// A list of count pictures of width x height (ILC_COLOR32: the alpha is kept), given side
// by side in one row of pixels count * width wide.
UniqueImageList CreateImageList(int width, int height, int count, std::span<const TColor32> pixels);

// The menu item's 16 x 16 icon "PAINTICON".
UniqueIcon CreatePaintIcon();
// The tool cursor the board loads by that resource name ("PICKER", ... "STAMP"), with its
// hot spot; empty for any other name. The text tool's I-beam and the cross shown with no
// tool are the system's (LoadCursor with IDC_IBEAM and IDC_CROSS), not made here.
// A cursor must not be in use when it is destroyed: whoever shows one sets another (the
// window class's) before its owner goes.
UniqueIcon CreateToolCursor(std::u16string_view resourceName);
// The tool bar's 23 glyphs, 24 x 24, in index order: the image list sAlphaImageList.
UniqueImageList CreateToolGlyphList();
