#include "uFolderIntake.h"

#include <utility>

TListingIntake ListingIntake(const TFolderIntakeRequest& ARequest, TListingEnd AEnd, std::size_t AListed) {
  switch (AEnd) {
    case lenFinished: return {.Replace = ARequest.Replace && AListed > 0, .AddHandedFiles = false};
    // Nothing was found in the folders, but files handed in with them are content too.
    case lenNothingFound: return {.Replace = ARequest.Replace && !ARequest.Files.empty(), .AddHandedFiles = true};
    // The user gave up on the listing, or it could not be done: the queue keeps what it had.
    case lenCanceled:
    case lenFailed: return {.Replace = false, .AddHandedFiles = true};
  }
  return {};
}

TDropIntent DropIntent(bool AShift, bool ACtrl, bool AAlt, bool AUseRecursion, bool AAutoStart) {
  return {.Replace = AShift, .Recursive = AUseRecursion != AAlt, .Start = AAutoStart != ACtrl};
}

bool TFolderIntakeQueue::Submit(TFolderIntakeRequest ARequest) {
  if (FCurrent) {
    FWaiting.push_back(std::move(ARequest));
    return false;
  }
  MakeCurrent(std::move(ARequest));
  return true;
}

void TFolderIntakeQueue::MakeCurrent(TFolderIntakeRequest ARequest) {
  FCurrent = std::move(ARequest);
  if (FCurrent->ReplaceOnce) FCurrent->Replace = *FCurrent->ReplaceOnce;
}

void TFolderIntakeQueue::Replaced() {
  if (!FCurrent) return;
  FCurrent->Replace = false;
  if (FCurrent->ReplaceOnce) *FCurrent->ReplaceOnce = false;
}

std::optional<TFolderIntakeRequest> TFolderIntakeQueue::ListingTaken() {
  FCurrent.reset();
  if (FWaiting.empty()) return std::nullopt;
  MakeCurrent(std::move(FWaiting.front()));
  FWaiting.pop_front();
  return FCurrent;
}

void TFolderIntakeQueue::Clear() {
  FCurrent.reset();
  FWaiting.clear();
}
