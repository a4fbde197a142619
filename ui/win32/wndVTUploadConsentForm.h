#pragma once
// The question before a file goes to VirusTotal: the service and its partners will have
// it. Upload or Cancel, with "Do not ask again", which counts only with Upload. Not asked
// at all once the user ticked that (the preferences turn the question back on).

#include <windows.h>

namespace VTUploadConsentIds {
enum : int { IdQuestionIcon = 101, IdQuestion, IdDoNotAskAgain, IdUpload = IDOK, IdCancel = IDCANCEL };
}

// The caption the question is found by.
inline constexpr wchar_t VTUploadConsentCaption[] = L"VirusTotal";

// True when the upload may go ahead.
bool ConfirmVirusTotalUpload(HWND AOwner);
