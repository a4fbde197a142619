#pragma once
// Owners for what Windows hands out to be given back: COM interfaces, texts the shell
// allocated for the caller, GDI objects. Each is given back once, on every way out of the
// scope that holds it, early returns and exceptions included.

#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>

#include <memory>
#include <type_traits>

// Note: mingw-w64's ComPtr::Attach adds a reference (the Windows SDK's does not), so a
// new object's first reference is not handed to one through Attach.
using Microsoft::WRL::ComPtr;

struct TCoTaskMemFree {
  void operator()(void* AMemory) const { CoTaskMemFree(AMemory); }
};
// A text the shell allocated with CoTaskMemAlloc (a display name, a known folder's path).
using TCoTaskText = std::unique_ptr<wchar_t, TCoTaskMemFree>;

struct TDeleteGdiObject {
  void operator()(HGDIOBJ AObject) const { DeleteObject(AObject); }
};
// A font, brush, pen or bitmap this code created: TGdiObject<HFONT>.
template <class THandle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<THandle>, TDeleteGdiObject>;

struct TDestroyIcon {
  void operator()(HICON AIcon) const { DestroyIcon(AIcon); }
};
// An icon this code created (not one loaded shared from a module).
using TOwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, TDestroyIcon>;
