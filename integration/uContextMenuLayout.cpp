/*
 * Writes and removes the registry entries of the context-menu extension, for all users or for the
 * current user, in a view the caller chooses. ContextMenuRoots turns the per-user choice into the
 * classes root, the path prefix below it and the root of the approval list, and every writer and
 * deleter starts from it. Writers open or create each key through OpenForWriting, which throws or
 * skips that entry according to TLayoutFailure. Deleters ignore failures.
 */
#include "uContextMenuLayout.h"

namespace {

// With lfContinue a key that fails returns false and its values are skipped; with lfThrow that
// open's error becomes an ERegistryError.
bool OpenForWriting(TNxRegistry& ARegistry, const std::string& AKey, TLayoutFailure AOnFailure) {
  if (ARegistry.OpenKey(AKey, true)) return true;
  if (AOnFailure == lfThrow) throw ERegistryError(ARegistry.LastError());
  return false;
}

}  // namespace

TContextMenuRoots ContextMenuRoots(bool APerUser) {
  // Per user, the classes sit under HKEY_CURRENT_USER\SOFTWARE\Classes, so the prefix carries that
  // path; HKEY_CLASSES_ROOT needs no prefix.
  if (APerUser) return {HKEY_CURRENT_USER, "SOFTWARE\\Classes\\", HKEY_CURRENT_USER};
  return {HKEY_CLASSES_ROOT, "", HKEY_LOCAL_MACHINE};
}

std::string ContextMenuClassKey(bool APerUser) {
  return ContextMenuRoots(APerUser).Prefix + "CLSID\\" + ContextMenuClassId;
}

void WriteContextMenuClass(bool APerUser, const std::string& AServerPath, REGSAM AView, TLayoutFailure AOnFailure) {
  const TContextMenuRoots roots = ContextMenuRoots(APerUser);
  TNxRegistry registry(roots.ClassesRoot, KEY_ALL_ACCESS | AView);
  const std::string classKey = ContextMenuClassKey(APerUser);
  if (OpenForWriting(registry, classKey, AOnFailure)) registry.WriteString("", ContextMenuClassDescription);
  // A failed class key does not stop the server key: with lfContinue each key is tried on its own.
  if (OpenForWriting(registry, classKey + "\\InProcServer32", AOnFailure)) {
    registry.WriteString("", AServerPath);
    registry.WriteString("ThreadingModel", "Apartment");
  }
}

void WriteContextMenuHandlers(bool APerUser, REGSAM AView, TLayoutFailure AOnFailure) {
  const TContextMenuRoots roots = ContextMenuRoots(APerUser);
  TNxRegistry registry(roots.ClassesRoot, KEY_ALL_ACCESS | AView);
  // Only the first ContextMenuWrittenHandlerCount locations are written; the others are only ever
  // removed.
  for (int i = 0; i < ContextMenuWrittenHandlerCount; ++i)
    if (OpenForWriting(registry, roots.Prefix + ContextMenuHandlerLocations[i], AOnFailure))
      registry.WriteString("", ContextMenuClassId);
  // The approval value lives outside the classes, so the same object moves to the approval root,
  // which also closes the last handler key.
  registry.SetRootKey(roots.ApprovalRoot);
  if (OpenForWriting(registry, ContextMenuApprovalKey, AOnFailure))
    registry.WriteString(ContextMenuClassId, ContextMenuApprovalDescription);
}

void DeleteContextMenuClass(bool APerUser, REGSAM AView) {
  TNxRegistry registry(ContextMenuRoots(APerUser).ClassesRoot, KEY_ALL_ACCESS | AView);
  registry.DeleteKey(ContextMenuClassKey(APerUser));
}

void DeleteContextMenuHandlers(bool APerUser, REGSAM AView) {
  const TContextMenuRoots roots = ContextMenuRoots(APerUser);
  TNxRegistry registry(roots.ClassesRoot, KEY_ALL_ACCESS | AView);
  // Goes through all five locations, including those that are never written.
  for (const char* location : ContextMenuHandlerLocations) registry.DeleteKey(roots.Prefix + location);
}

void DeleteContextMenuApproval(bool APerUser, REGSAM AView) {
  TNxRegistry registry(ContextMenuRoots(APerUser).ApprovalRoot, KEY_ALL_ACCESS | AView);
  // Removes only this class's value; the approval key and its other values stay.
  if (registry.OpenKey(ContextMenuApprovalKey, false)) registry.DeleteValue(ContextMenuClassId);
}
