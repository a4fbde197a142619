#pragma once
// Small pictures the program draws itself, at any size and in any colour: nothing to
// scale from a fixed bitmap at 150 %, and each follows the theme's text colour (high
// contrast included). A shape says which points of its square it covers; the edges are
// smoothed by sampling each pixel sixteen times.

#include <windows.h>

#include <commctrl.h>

#include <functional>

// Whether the point (AX, AY) of a square ASize pixels wide is inside the shape; the
// origin is the top left corner, y grows downwards.
using TGlyphShape = std::function<bool(double AX, double AY, double ASize)>;

// An image list holding the one picture; the caller destroys it.
HIMAGELIST CreateGlyphImageList(int ASize, COLORREF AColour, const TGlyphShape& AShape);
// The same picture as an icon; the caller destroys it.
HICON CreateGlyphIcon(int ASize, COLORREF AColour, const TGlyphShape& AShape);

namespace Glyphs {
// A split button's drop-down arrow: a triangle pointing down.
bool DownArrow(double AX, double AY, double ASize);
// Following the item in progress: a target with its centre marked.
bool Target(double AX, double AY, double ASize);
// Select all: a dashed frame round a filled block.
bool SelectAll(double AX, double AY, double ASize);
// The search's options: a magnifying glass.
bool Magnifier(double AX, double AY, double ASize);
// A match: a tick.
bool Tick(double AX, double AY, double ASize);
// Clearing a field, or a mismatch: a diagonal cross.
bool Cross(double AX, double AY, double ASize);
}  // namespace Glyphs
