#pragma once
// Computes every requested digest of one queue record per request, in a single pass
// over its bytes, on one background worker ("HashCalcThread"). Results come back as
// messages that the owner's thread turns into record states and events.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "NxLib.Stream.h"
#include "NxLib.Task.h"
#include "NxLib.Unicode.h"
#include "uEnumSet.h"
#include "uFileHashInfo.h"
#include "uHash.h"
#include "uHashLanes.h"

enum class TNxCalculateFunctionReturn : std::uint8_t {
  cfrOK,               // request sent
  cfrNotSent,          // nothing to do, or busy with another record
  cfrError,            // the file could not be opened
  cfrCalculatorError,  // the worker could not be started, or is still stopping
};
using enum TNxCalculateFunctionReturn;

enum class TNxCalculateOption : std::uint8_t { rcoPaused };
using enum TNxCalculateOption;
using TNxCalculateOptions = TNxEnumSet<TNxCalculateOption>;

// Message identifiers, worker to owner and owner to worker.
namespace HashCalcMsg {
inline constexpr std::uint16_t Progress = 1;
inline constexpr std::uint16_t Begin = 2;
inline constexpr std::uint16_t EndingIdle = 3;
inline constexpr std::uint16_t EndingWithRecord = 4;
inline constexpr std::uint16_t Paused = 5;
inline constexpr std::uint16_t Resumed = 6;
inline constexpr std::uint16_t Complete = 7;
inline constexpr std::uint16_t Canceled = 8;
inline constexpr std::uint16_t Failed = 65534;
inline constexpr std::uint16_t Pause = 101;
inline constexpr std::uint16_t Resume = 102;
inline constexpr std::uint16_t Calculate = 104;
inline constexpr std::uint16_t Cancel = 105;
}  // namespace HashCalcMsg

inline constexpr std::size_t HashCalcChunkSize = 131070;  // 128 KiB less 2
inline constexpr std::int64_t HashCalcPerChunkProgressFrom = 1048576;

// The live algorithm objects of one calculation, as units that each take the whole
// input: an algorithm alone, or siblings sharing their message schedule where the
// processor has lanes for them (uHashLanes). The units can absorb a chunk on
// different threads at the same time.
class TNxHashAlgorithmList {
 public:
  // Afterwards exactly AHashes are present, in initialised units. The units of the
  // same selection are kept and started again: no allocation per file. True when the
  // units are new.
  bool SetHashes(TNxHashes AHashes);
  const std::vector<INxHashLanesPtr>& Units() const { return FUnits; }
  // Every unit absorbs the bytes, one after another on the calling thread.
  void HashUpdate(const void* ABuffer, std::size_t ASize);
  // Finishes every unit into AValues.
  void HashFinal(TNxDigestValues& AValues);
  void Clear();

 private:
  std::vector<INxHashLanesPtr> FUnits;  // in ordinal order of their first algorithms
  TNxHashes FHashes;
};

// One calculation order: built and its stream opened on the owner's thread, then owned
// by the worker. The worker never touches the record; it only hands its identity back.
// A completed request goes back to the owner with its digests' values, and its file is
// closed there: closing takes as long as reading a small file, and the worker is the
// busier thread over many of them.
class TNxHashRequest final : public TNxTaskObject {
 public:
  TNxHashRequest(TNxHashes AHashes, TNxFileHashInfo* AInfo);
  TNxStream* Stream() const { return FStream.get(); }
  // Lets a caller put a decorator around the opened stream.
  TNxStreamPtr TakeStream() { return std::move(FStream); }
  void SetStream(TNxStreamPtr AStream) { FStream = std::move(AStream); }
  TNxFileHashInfo* Info() const { return FInfo; }
  TNxHashes Hashes() const { return FHashes; }
  std::int64_t Offset() const { return FOffset; }
  std::int64_t Size() const { return FSize; }
  // Below 0: unknown, read to the end of the stream.
  void SetSize(std::int64_t ASize) { FSize = ASize; }
  bool IsOpen() const { return FStreamHandle != InvalidNativeHandle; }
  TNxCalculateOptions Options() const { return FOptions; }
  void SetOptions(TNxCalculateOptions AOptions) { FOptions = AOptions; }
  // The digests, filled by the worker when the calculation completes.
  TNxDigestValues& Values() { return FValues; }

 private:
  TNxStreamPtr FStream;
  TNxFileHashInfo* FInfo;
  TNxHashes FHashes;
  std::int64_t FOffset;
  std::int64_t FSize;
  TNxNativeHandle FStreamHandle = InvalidNativeHandle;
  TNxCalculateOptions FOptions;
  TNxDigestValues FValues;
};

class TNxHashCalculator {
 public:
  using TNotifyEvent = std::function<void(TNxHashCalculator&)>;
  using TFileEvent = std::function<void(TNxHashCalculator&, TNxFileHashInfo&)>;
  using TBeginEvent = std::function<void(TNxHashCalculator&, TNxFileHashInfo&, std::int64_t ASize)>;
  using TProgressEvent = std::function<void(TNxHashCalculator&, TNxFileHashInfo&, double AProgress)>;

  // ADispatcher wakes the owner's thread to deliver the worker's messages.
  explicit TNxHashCalculator(TNxTaskDispatcher& ADispatcher);
  virtual ~TNxHashCalculator();
  TNxHashCalculator(const TNxHashCalculator&) = delete;
  TNxHashCalculator& operator=(const TNxHashCalculator&) = delete;

  TNxCalculateFunctionReturn CalculateFile(TNxFileHashInfo* AFileInfo, TNxHashes ARequestHashes,
                                           TNxCalculateOptions AOptions = {});
  // While a record is calculated, sends the next one: its stream is opened now, on the
  // owner's thread, while the worker hashes, and the worker goes on to it as soon as
  // the records before it end, without waiting for the owner in between. Each record
  // gets the messages, events and end that CalculateFile's record gets, one record after
  // the other in the order sent. Without a record in calculation it is CalculateFile.
  // cfrNotSent (nothing sent) while canceling or paused, for a record already sent, or
  // when MostQueuedFiles records are already waiting. A cancel ends every record sent;
  // a stop ends the waiting ones as canceled, each reported to OnCalculatorStopping.
  TNxCalculateFunctionReturn CalculateNext(TNxFileHashInfo* AFileInfo, TNxHashes ARequestHashes);
  static constexpr std::size_t MostQueuedFiles = 256;
  // Records sent with CalculateNext that wait behind the one calculated.
  std::size_t QueuedCount() const { return FQueued.size(); }
  void CancelCalculation();
  void PauseCalculation();
  void ResumeCalculation();
  void StartCalculator();
  void StopCalculator(bool AWait);
  bool GetCurrentFileInfo(TNxFileHashInfo*& AFileInfo) const;

  bool IsCalculating() const { return FCalculatorTask && FCurrentFile; }
  bool IsCanceling() const { return FCanceling; }
  bool IsPaused() const { return FCurrentFile && FCurrentFile->Status() == fhsPaused; }
  bool IsRunning() const { return FCalculatorTask != nullptr; }
  // Stopped, and the worker's end not yet reported: no new record is taken until it is.
  bool IsStopping() const { return FStopping; }

  // Synchronous hashing on the calling thread; false when AHashes is empty or AResults absent.
  static bool HashString(const TNxBytes& AData, TNxHashes AHashes, const INxDigestList& AResults);
  // The bytes of a single-byte (ANSI) string as they are.
  static bool HashAnsiString(std::string_view AData, TNxHashes AHashes, const INxDigestList& AResults);
  // UTF-16 code units, little-endian, no terminator.
  static bool HashString(std::u16string_view AText, TNxHashes AHashes, const INxDigestList& AResults);
  // AText (UTF-8) in AEncoding, without a byte-order mark.
  static bool HashString(std::string_view AText, TTextEncoding AEncoding, TNxHashes AHashes,
                         const INxDigestList& AResults);
  // Code points, four bytes each in the given byte order, no terminator.
  static bool HashString(std::u32string_view ACodePoints, bool ABigEndian, TNxHashes AHashes,
                         const INxDigestList& AResults);

  TNotifyEvent OnCalculatorStarted;
  TNotifyEvent OnCalculatorStopped;
  TBeginEvent OnCalculationBegin;
  TProgressEvent OnCalculationProgress;
  TNotifyEvent OnCalculationPaused;
  TFileEvent OnCalculationResumed;
  TFileEvent OnCalculatorStopping;
  TFileEvent OnCalculationError;
  TFileEvent OnCalculationComplete;

 protected:
  // Builds the request and opens its stream, on the owner's thread.
  virtual std::unique_ptr<TNxHashRequest> CreateRequest(TNxHashes AHashes, TNxFileHashInfo* AInfo) {
    return std::make_unique<TNxHashRequest>(AHashes, AInfo);
  }

 private:
  void HandleMessage(TNxTaskControl& ATask, TNxTaskMessage& AMessage);
  void HandleTerminated(TNxTaskControl& ATask);
  bool Send(TNxTaskMessage&& AMessage);
  // Ends the record as the worker left it (complete when it holds digests, else
  // AOtherwise) and makes the calculator idle.
  void FinishRecord(TNxFileHashInfo* AInfo, TFileHashStatus AOtherwise);
  // The worker ended: the record in calculation and every waiting one end as canceled.
  void FinishAllStopping();
  // The request for AFileInfo, opened; null (and ADenied set) when there is nothing to
  // do or the file cannot be opened.
  std::unique_ptr<TNxHashRequest> OpenRequest(TNxFileHashInfo* AFileInfo, TNxHashes ARequestHashes,
                                              TNxCalculateFunctionReturn& ADenied);

  TNxFileHashInfo* FCurrentFile = nullptr;
  // Sent with CalculateNext behind FCurrentFile, in order.
  std::deque<TNxFileHashInfo*> FQueued;
  bool FCanceling = false;
  bool FStopping = false;
  std::unique_ptr<TNxTaskControl> FCalculatorTask;
  TNxTaskMonitor FCalculatorMonitor;
};
