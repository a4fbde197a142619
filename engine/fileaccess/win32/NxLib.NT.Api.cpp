/*
 * Resolves the ntdll file entry points once per process into a table, and turns a UTF-8 name into
 * case-insensitive object attributes so that NtOpenByName can pass it to NtOpenFile. NtApi hands
 * the table out only when every entry was found. Callers therefore get either a full table or
 * null, and either an open handle or INVALID_HANDLE_VALUE.
 */
#include "NxLib.NT.Api.h"

#include "uWin32Path.h"

namespace {

template <typename T>
T Entry(HMODULE AModule, const char* AName) {
  // Through a generic function pointer: GetProcAddress's type says nothing about the
  // entry's real signature.
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(AModule, AName)));
}

TNxNtApi LoadNtApi() {
  TNxNtApi api;
  // When the module handle is missing, every pointer stays null, so Complete fails and NtApi
  // returns null.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return api;
  api.NtOpenFile = Entry<TNxNtApi::TNtOpenFile>(ntdll, "NtOpenFile");
  api.NtReadFile = Entry<TNxNtApi::TNtReadFile>(ntdll, "NtReadFile");
  api.NtQueryInformationFile = Entry<TNxNtApi::TNtQueryInformationFile>(ntdll, "NtQueryInformationFile");
  api.NtSetInformationFile = Entry<TNxNtApi::TNtSetInformationFile>(ntdll, "NtSetInformationFile");
  api.NtQueryAttributesFile = Entry<TNxNtApi::TNtQueryAttributesFile>(ntdll, "NtQueryAttributesFile");
  api.NtClose = Entry<TNxNtApi::TNtClose>(ntdll, "NtClose");
  return api;
}

}  // namespace

const TNxNtApi* NtApi() {
  // The function-local static is filled on the first call only; a failed lookup is never retried,
  // and every later call sees the same table.
  static const TNxNtApi api = LoadNtApi();
  return api.Complete() ? &api : nullptr;
}

TNxNtObjectName::TNxNtObjectName(const std::string& AName) : FName(Utf8ToWide(AName)) {
  // A counted string holds at most 32767 UTF-16 units (its length is in bytes, 16 bits).
  const std::size_t bytes = FName.size() * sizeof(wchar_t);
  // When the name is rejected, FValid stays false and the attributes stay zeroed, so callers must
  // check IsValid before using them.
  if (FName.empty() || bytes > 0xFFFE) return;
  FString.Length = static_cast<USHORT>(bytes);
  FString.MaximumLength = static_cast<USHORT>(bytes);
  // Buffer points into FName's own storage, which is why the type cannot be copied: a copy would
  // point at the original's string.
  FString.Buffer = FName.data();
  FAttributes.Length = sizeof(OBJECT_ATTRIBUTES);
  FAttributes.RootDirectory = nullptr;
  FAttributes.ObjectName = &FString;
  FAttributes.Attributes = OBJ_CASE_INSENSITIVE;
  FValid = true;
}

HANDLE NtOpenByName(const std::string& AName, ACCESS_MASK ADesiredAccess, ULONG AShareAccess, ULONG AOpenOptions) {
  const TNxNtApi* api = NtApi();
  TNxNtObjectName name(AName);
  if (!api || !name.IsValid()) return INVALID_HANDLE_VALUE;
  HANDLE handle = nullptr;
  IO_STATUS_BLOCK status{};
  const NTSTATUS result =
      api->NtOpenFile(&handle, ADesiredAccess, name.Attributes(), &status, AShareAccess, AOpenOptions);
  // A success status that still yields a null handle is treated as a failure too.
  return NtSucceeded(result) && handle ? handle : INVALID_HANDLE_VALUE;
}
