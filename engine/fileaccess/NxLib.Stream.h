#pragma once
// Byte streams that report a failed open through an invalid handle instead of failing
// loudly: reads then return 0, sizes -1. The queue opens files of every kind the user
// can name, and a missing or locked one is a record state, not an exception.

#include <cstdint>
#include <memory>
#include <string>

// An operating-system handle as an integer: a Win32 HANDLE or a POSIX descriptor.
using TNxNativeHandle = std::intptr_t;
inline constexpr TNxNativeHandle InvalidNativeHandle = -1;

enum class TNxSeekOrigin : std::uint8_t { soBeginning, soCurrent, soEnd };
using enum TNxSeekOrigin;

class TNxStream {
 public:
  virtual ~TNxStream() = default;
  TNxStream() = default;
  TNxStream(const TNxStream&) = delete;
  TNxStream& operator=(const TNxStream&) = delete;

  // Bytes transferred; 0 at the end of the data or on any failure.
  virtual std::int64_t Read(void* ABuffer, std::int64_t ACount) = 0;
  // The new position; 0 when the position could not be set.
  virtual std::int64_t Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) = 0;
  // -1 when unknown.
  virtual std::int64_t Size() = 0;
  // The size as the opening saw it, for a stream read right after it was opened; a
  // stream that did not keep it asks Size().
  virtual std::int64_t SizeWhenOpened() { return Size(); }
  virtual TNxNativeHandle Handle() const = 0;
  // Only -1 is closed: 0 is a valid POSIX descriptor (the Win32 streams never keep a
  // null handle).
  bool IsOpen() const { return Handle() != InvalidNativeHandle; }
};

using TNxStreamPtr = std::unique_ptr<TNxStream>;

// File-mode words of TNxFileStream.
inline constexpr std::uint16_t fmCreate = 0xFF00;  // create or truncate, read-write, no sharing
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;

// A stream over an ordinary path (Windows: the Win32 file API with \\?\ long paths;
// POSIX: a descriptor; backslashes of names from Windows lists open as slashes).
class TNxFileStream final : public TNxStream {
 public:
  // ARights: POSIX permission bits of a created file; 0 means 0666 (the umask applies).
  TNxFileStream(const std::string& AFileName, std::uint16_t AMode, std::uint32_t ARights = 0);
  ~TNxFileStream() override;
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override;
  // Bytes written; 0 on any failure. Only a stream opened for writing takes bytes.
  std::int64_t Write(const void* ABuffer, std::int64_t ACount);
  std::int64_t Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) override;
  std::int64_t Size() override;
  std::int64_t SizeWhenOpened() override { return FSizeWhenOpened >= 0 ? FSizeWhenOpened : Size(); }
  TNxNativeHandle Handle() const override { return FHandle; }
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  TNxNativeHandle FHandle = InvalidNativeHandle;
  // POSIX: a regular file's size from the look its opening took anyway; -1 otherwise.
  std::int64_t FSizeWhenOpened = -1;
};

// Native NT access rights, sharing and open options used by the queue.
inline constexpr std::uint32_t NT_SYNCHRONIZE = 0x00100000;
inline constexpr std::uint32_t NT_FILE_READ_DATA = 0x0001;
inline constexpr std::uint32_t NT_FILE_SHARE_READ = 0x0001;
inline constexpr std::uint32_t NT_FILE_SHARE_WRITE = 0x0002;
inline constexpr std::uint32_t NT_FILE_SYNCHRONOUS_IO_NONALERT = 0x0020;
inline constexpr std::uint32_t NT_FILE_NON_DIRECTORY_FILE = 0x0040;

// A stream over a native NT object name (\??\C:\..., \Device\HarddiskVolume1\...),
// read through ntdll. The name is passed exactly as given. POSIX has no NT names:
// there the stream never opens.
class TNxNTFileStream final : public TNxStream {
 public:
  TNxNTFileStream(const std::string& AFileName, std::uint32_t ADesiredAccess, std::uint32_t AShareAccess,
                  std::uint32_t AOpenOptions);
  ~TNxNTFileStream() override;
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override;
  std::int64_t Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) override;
  std::int64_t Size() override;
  TNxNativeHandle Handle() const override { return FHandle; }
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  TNxNativeHandle FHandle = InvalidNativeHandle;
};
