/*
 * Gives the user's local date and time as UTF-8 text in their own short-date and time formats, and
 * the Windows path style for lists.
 */
#include <windows.h>

#include "uChecksumPlatform.h"
#include "uWideText.h"

namespace {

template <typename TFormat>
std::wstring Formatted(TFormat AFormat) {
  // A null buffer of size 0 asks only for the needed length, terminator included.
  const int n = AFormat(nullptr, 0);
  if (n <= 0) return {};
  std::wstring text(static_cast<std::size_t>(n), L'\0');
  const int written = AFormat(text.data(), n);
  // The count includes the terminating null, so 9 written leaves 8 characters; a failed second
  // call (0) leaves the text empty.
  text.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
  return text;
}

}  // namespace

std::string LocalDateTimeText() {
  const std::wstring date = Formatted([](wchar_t* ABuffer, int ASize) {
    return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, ABuffer, ASize);
  });
  const std::wstring time = Formatted([](wchar_t* ABuffer, int ASize) {
    return GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, ABuffer, ASize);
  });
  return WideToUtf8(date + L" " + time);
}

TListPathStyle NativeListPathStyle() { return lpsWindows; }
