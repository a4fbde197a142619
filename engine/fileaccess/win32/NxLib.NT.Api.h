#pragma once
// The ntdll entry points the file-access layer calls, looked up once at run time, and
// object attributes for a name passed exactly as given. Internal to the library.

#include <windows.h>
#include <winternl.h>

#include <string>

inline constexpr NTSTATUS NX_STATUS_SUCCESS = 0;
inline constexpr NTSTATUS NX_STATUS_INVALID_DEVICE_REQUEST = static_cast<NTSTATUS>(0xC0000010L);
inline constexpr ULONG NX_FILE_ATTRIBUTE_DIRECTORY = 0x10;
// Success and informational codes: the severity bits are 00 or 01.
constexpr bool NtSucceeded(NTSTATUS AStatus) { return AStatus >= 0; }

struct TNxNtApi {
  using TNtOpenFile = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG, ULONG);
  using TNtReadFile = NTSTATUS(NTAPI*)(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                       PLARGE_INTEGER, PULONG);
  using TNtQueryInformationFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  using TNtSetInformationFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  using TNtQueryAttributesFile = NTSTATUS(NTAPI*)(POBJECT_ATTRIBUTES, PFILE_BASIC_INFORMATION);
  using TNtClose = NTSTATUS(NTAPI*)(HANDLE);

  TNtOpenFile NtOpenFile = nullptr;
  TNtReadFile NtReadFile = nullptr;
  TNtQueryInformationFile NtQueryInformationFile = nullptr;
  TNtSetInformationFile NtSetInformationFile = nullptr;
  TNtQueryAttributesFile NtQueryAttributesFile = nullptr;
  TNtClose NtClose = nullptr;

  bool Complete() const {
    return NtOpenFile && NtReadFile && NtQueryInformationFile && NtSetInformationFile && NtQueryAttributesFile &&
           NtClose;
  }
};

// Null when ntdll lacks any of the entry points.
const TNxNtApi* NtApi();

// A name as a counted UTF-16 string inside case-insensitive object attributes without a
// root directory. Not valid when the name is empty or too long for a counted string.
class TNxNtObjectName {
 public:
  explicit TNxNtObjectName(const std::string& AName);
  TNxNtObjectName(const TNxNtObjectName&) = delete;
  TNxNtObjectName& operator=(const TNxNtObjectName&) = delete;
  bool IsValid() const { return FValid; }
  POBJECT_ATTRIBUTES Attributes() { return &FAttributes; }

 private:
  std::wstring FName;
  UNICODE_STRING FString{};
  OBJECT_ATTRIBUTES FAttributes{};
  bool FValid = false;
};

// NtOpenFile of AName; INVALID_HANDLE_VALUE on any failure.
HANDLE NtOpenByName(const std::string& AName, ACCESS_MASK ADesiredAccess, ULONG AShareAccess, ULONG AOpenOptions);
