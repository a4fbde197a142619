#pragma once
// "Associate file types" for systems before Vista, which have no association window of
// their own: one box per checksum-list type, ticked when the type opens with the
// program. OK registers the types for all users when that is still needed (elevated
// when the user may not) and associates the ticked ones for the current user.

#include <windows.h>

#include <cstdint>

// Shown modally, centred on AOwner.
void ShowSystemIntegrationForm(HWND AOwner);
// The same window without a modal loop, for tests; OK and Cancel destroy it.
HWND CreateSystemIntegrationForm(HWND AOwner);

// What OK does with the ticked types, AMarked telling whether registering needs an
// elevated copy of the program. False when the types could not be registered (the
// associations are then left alone).
bool AssociateChosenFileTypes(HWND AOwner, std::uint8_t AMask, bool AMarked);

namespace SystemIntegrationIds {
// The boxes are IdFirstBox onwards in the order they are shown.
enum : int { IdGroup = 100, IdFirstBox = 110, IdOk = IDOK, IdCancel = IDCANCEL };
}
