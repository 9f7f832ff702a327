#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/Bitmap32.h"

// Golden images: pictures committed in tests/golden/ that a rendering must match pixel for
// pixel, alpha included. Every copy of the plug-in, old ones included, must draw a command
// alike, so a changed pixel is a decision, never a side effect.
//
// The files are PNG (8-bit RGBA), written with stored deflate blocks so that reading them
// needs no zlib on either platform; any viewer shows them.
//
// With PICTAVO_WRITE_GOLDEN=1 in the environment, MatchesGolden writes the picture to its
// file instead of comparing it (and says so on standard output): the way to add a golden
// image or to accept a deliberate change of one.

// The PNG file of a bitmap.
std::string EncodePng(const TBitmap32& bitmap);
// A PNG file as EncodePng writes it; nullopt with the reason in error for anything else
// (another colour type or depth, compressed data, a damaged chunk).
std::optional<TBitmap32> DecodePng(std::string_view file, std::string& error);

// The path of the golden image name ("line-slopes" -> ".../tests/golden/line-slopes.png").
std::string GoldenPath(std::string_view name);

// Compares actual with the golden image name: its size, then the first differing pixel
// (row by row) with both colours.
::testing::AssertionResult MatchesGolden(const TBitmap32& actual, std::string_view name);
