/*
 * Reads and writes the portable-mode configuration as a JSON document whose one member,
 * "appdata_dir", names the settings folder. The settings-file machinery calls the reader and
 * writer, and it also learns from Unreadable whether the file held no usable object.
 */
#include "uAppConfig.h"

#include <istream>
#include <ostream>

#include "NxLib.Json2.h"

bool TAppConfig::LoadFromStream(std::istream& AStream) {
  INxJsonValue document;
  try {
    document = TNxJson::Parse(&AStream);
  } catch (const EJsonError&) {
    FUnreadable = true;
    return false;
  }
  // Any parsed value that is not an object marks the file unreadable, yet a defined non-object
  // still returns true below.
  FUnreadable = !document || !document->IsObject();
  // A null or undefined document returns false and leaves FAppDataDir as it was.
  if (!document || document->IsUndefined()) return false;
  const INxJsonValue dir = document->GetValues("appdata_dir");
  FAppDataDir = dir->IsString() ? dir->AsString() : std::string();
  return true;
}

bool TAppConfig::SaveToStream(std::ostream& AStream) {
  INxJsonValue document = TNxJson::NewValue();
  document->Add("appdata_dir", TNxJson::NewValue(FAppDataDir));
  return TNxJson::SaveToStream(document, AStream);
}

TNxSettingsFile AppConfigFile() { return TNxSettingsFile(sbfProgramFolder, "", AppConfigFileName); }
