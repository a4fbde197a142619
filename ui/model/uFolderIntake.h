#pragma once
// Folders handed to the main window (drops, the add-folder dialog, the command line, a
// second instance's hand-over) are listed one listing at a time, in the order they came:
// what arrives while a listing runs waits for its end instead of being dropped. And the
// queue is replaced once, by content that is ready: a listing that was canceled, failed or
// found nothing leaves the queue as it was, and the files handed in beside its folders are
// added all the same.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TListingEnd : std::uint8_t { lenFinished, lenNothingFound, lenCanceled, lenFailed };
using enum TListingEnd;

// What becomes of a checksum list that does not load.
enum class TListFailure : std::uint8_t {
  lfQueueAsFile,  // a drop, the command line: a file of no list format is queued as a file
  lfIgnore,       // the Open list dialog: nothing is said
  lfAsk,          // a recent list: the user hears of it and may drop it from the menu
};
using enum TListFailure;

struct TFolderIntakeRequest {
  std::vector<std::string> Files{};  // handed in beside the folders; listed with them
  std::vector<std::string> Folders{};
  bool Recursive = false;
  bool Replace = false;  // the queue is to be replaced by what this request brings
  bool Start = false;    // the run starts once its files have joined the queue
  std::int64_t Offset = 0, BlockSize = 0;  // the block every file of the request gets
  // A checksum list read in the background instead of folders listed, in its turn; its
  // relative names start from ListFolder (blank: the list's own folder). Start holds
  // only when it loads.
  std::string List{}, ListFolder{};
  TListFailure Failure = lfQueueAsFile;
  // Shared by the requests of one drop or one choice of lists: the first of them that
  // brings content replaces the queue, the others add to it. Replace is taken from it
  // when the request becomes Current.
  std::shared_ptr<bool> ReplaceOnce{};
};

// What the end of a listing does to the queue.
struct TListingIntake {
  bool Replace = false;          // empty the queue before the files join it
  bool AddHandedFiles = false;   // the listing left no list: the request's own files join
  friend bool operator==(const TListingIntake&, const TListingIntake&) = default;
};

// What a drop asks for: Shift replaces the queue; Ctrl turns the automatic start round,
// Alt the folder recursion.
struct TDropIntent {
  bool Replace = false;
  bool Recursive = false;
  bool Start = false;
  friend bool operator==(const TDropIntent&, const TDropIntent&) = default;
};
TDropIntent DropIntent(bool AShift, bool ACtrl, bool AAlt, bool AUseRecursion, bool AAutoStart);

// AListed: how many paths a finished listing left (the handed-in files among them).
TListingIntake ListingIntake(const TFolderIntakeRequest& ARequest, TListingEnd AEnd, std::size_t AListed);

class TFolderIntakeQueue {
 public:
  // True when ARequest is to be listed now (it becomes Current); otherwise it waits.
  bool Submit(TFolderIntakeRequest ARequest);
  // The current listing's result has been taken: the request to list next, which becomes
  // Current, if one waits.
  std::optional<TFolderIntakeRequest> ListingTaken();
  // From Submit's "now" until ListingTaken: a listing runs or its result is not taken yet.
  bool Listing() const { return FCurrent.has_value(); }
  const TFolderIntakeRequest& Current() const { return *FCurrent; }
  // The current request's content replaced the queue: the rest of its group add to it.
  void Replaced();
  std::size_t Waiting() const { return FWaiting.size(); }
  // Everything is let go (the window closes).
  void Clear();

 private:
  void MakeCurrent(TFolderIntakeRequest ARequest);

  std::optional<TFolderIntakeRequest> FCurrent;
  std::deque<TFolderIntakeRequest> FWaiting;
};
