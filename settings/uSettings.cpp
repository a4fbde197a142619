/*
 * Keeps the preferences as a sparse JSON document, FSettings, in front of a defaults document
 * built once from the SettingsKeys table. Reads go through Value, which falls back to the default
 * when the stored value is missing or has the wrong type. The hash selections and the digest
 * output type are also cached in fields. RevertToDefaults and LoadFromStream refresh those caches,
 * and their setters keep them in step. Some setters then call Notify, which tells every callback
 * registered through SubscribeOptionChange.
 */
#include "uSettings.h"

#include <istream>
#include <limits>
#include <ostream>

#include "uChecksumFormatKeys.h"
#include "uText.h"

namespace {

INxJsonValue EmptyObject() {
  INxJsonValue v = TNxJson::NewValue();
  v->SetEmptyObject();
  return v;
}

// An array of algorithm keys selects the algorithms it names and ignores everything
// else; null selects none. Any other value says nothing: false, AHashes unchanged.
bool HashesFromValue(const INxJsonValue& AValue, TNxHashes& AHashes) {
  // Null is an explicit "none": it clears the set and counts as an answer.
  if (AValue->IsNull()) {
    AHashes = {};
    return true;
  }
  if (!AValue->IsArray()) return false;
  TNxHashes hashes;
  // Non-string elements and unknown names are skipped, so an array of only unknown names selects
  // nothing and still returns true.
  for (const INxJsonValue& element : *AValue) {
    TNxHash hash;
    if (element->IsString() && HashFromKey(element->AsString(), hash)) hashes.Include(hash);
  }
  AHashes = hashes;
  return true;
}

}  // namespace

// A key with an empty Default stays absent from FDefaults. RevertToDefaults must run last, since
// it reads the finished FDefaults.
TSettings::TSettings() : FSettings(EmptyObject()), FDefaults(EmptyObject()) {
  for (const TSettingsKey& key : SettingsKeys)
    if (!key.Default.empty()) FDefaults->SetPathedValue(key.Key, TNxJson::Parse(key.Default));
  RevertToDefaults();
}

void TSettings::RevertToDefaults() {
  // Every stored key is dropped. The hash caches come from the defaults, while the digest output
  // type is reset to a fixed value rather than read from them.
  FSettings = EmptyObject();
  HashesFromValue(FDefaults->GetPathedValue(SettingsKey(stgSelectedHashes).Key), FSelectedHashes);
  HashesFromValue(FDefaults->GetPathedValue(SettingsKey(stgSelectedTextHashes).Key), FSelectedTextHashes);
  FDigestOutputType = dotHexUpperCase;
}

INxJsonValue TSettings::Value(TSettingsOption AOption) const {
  const TSettingsKey& key = SettingsKey(AOption);
  INxJsonValue stored = FSettings->GetPathedValue(key.Key);
  // A stored string such as "yes" for a boolean key does not match the key's type, so it reads as
  // the default.
  if (stored->GetValueType() == key.Type) return stored;
  return FDefaults->GetPathedValue(key.Key);
}

bool TSettings::GetBoolean(TSettingsOption AOption) const { return Value(AOption)->AsBoolean(); }

int TSettings::GetInteger(TSettingsOption AOption) const {
  // A hand-edited 1e300 must not wrap around into some other size.
  const std::int64_t value = Value(AOption)->AsInteger();
  constexpr std::int64_t lowest = std::numeric_limits<int>::min();
  constexpr std::int64_t highest = std::numeric_limits<int>::max();
  // Values outside int clamp to its bounds: -5000000000 gives the lowest int.
  return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}

std::string TSettings::GetString(TSettingsOption AOption) const { return Value(AOption)->AsString(); }

void TSettings::Store(TSettingsOption AOption, const INxJsonValue& AValue) {
  // Writes only the document: it neither notifies subscribers nor touches the cached sets.
  FSettings->SetPathedValue(SettingsKey(AOption).Key, AValue);
}

void TSettings::SetBoolean(TSettingsOption AOption, bool AValue) { Store(AOption, TNxJson::NewValue(AValue)); }

void TSettings::SetInteger(TSettingsOption AOption, int AValue) { Store(AOption, TNxJson::NewValue(AValue)); }

void TSettings::SetString(TSettingsOption AOption, std::string_view AValue) {
  Store(AOption, TNxJson::NewValue(AValue));
}

int TSettings::SubscribeOptionChange(TSettingsChangeProc AProc) {
  // Ids start at 1 and only grow, so 0 never names a subscription.
  FOptionSubscribers.emplace_back(++FLastSubscription, std::move(AProc));
  return FLastSubscription;
}

void TSettings::UnsubscribeOptionChange(int ASubscription) {
  // An id that names no subscription changes nothing.
  std::erase_if(FOptionSubscribers, [&](const auto& ASubscriber) { return ASubscriber.first == ASubscription; });
}

void TSettings::Notify(TSettingsOption AOption) {
  // A copy: a subscriber may end its own or another's subscription while it is told.
  const auto subscribers = FOptionSubscribers;
  // Empty callbacks are skipped.
  for (const auto& [id, proc] : subscribers)
    if (proc) proc(*this, AOption);
}

void TSettings::SetReadOnly(bool AValue) {
  // True is stored, but false removes the key so that the default applies again.
  if (AValue)
    SetBoolean(stgReadOnly, true);
  else
    FSettings->Delete(SettingsKey(stgReadOnly).Key);
}

void TSettings::SetShowLanguageMenuItem(bool AValue) {
  SetBoolean(stgShowLanguageMenuItem, AValue);
  Notify(stgShowLanguageMenuItem);
}

void TSettings::SetIgnorePathNotExist(bool AValue) {
  SetBoolean(stgIgnorePathNotExist, AValue);
  Notify(stgIgnorePathNotExist);
}

void TSettings::SetAutoSelectFilesOnCompletion(bool AValue) {
  SetBoolean(stgAutoSelectFilesOnCompletion, AValue);
  Notify(stgAutoSelectFilesOnCompletion);
}

void TSettings::SetTrackQueueProgress(bool AValue) {
  SetBoolean(stgTrackQueueProgress, AValue);
  Notify(stgTrackQueueProgress);
}

void TSettings::SetMaxRecentFiles(int AValue) {
  SetInteger(stgMaxRecentFiles, AValue);
  Notify(stgMaxRecentFiles);
}

void TSettings::SetDigestOutputType(TNxDigestOutputType AValue) {
  FDigestOutputType = AValue;
  // The cache is set first; the document gets the type's name, looked up by its ordinal.
  SetString(stgDigestOutputType, DigestOutputTypeNames[static_cast<int>(AValue)]);
  Notify(stgDigestOutputType);
}

int TSettings::SaveChecksumFileFormat() const {
  const int format = ChecksumFormatIndexFromKey(GetString(stgSaveChecksumFileFormat));
  return format < 0 ? DefaultChecksumFormatIndex : format;
}

bool TSettings::SetSaveChecksumFileFormat(int AFormat) {
  if (AFormat < 0 || AFormat >= ChecksumFormatKeyCount) return false;
  // Compared with the effective format, so choosing the default while no key is stored writes
  // nothing.
  if (AFormat != SaveChecksumFileFormat()) SetString(stgSaveChecksumFileFormat, ChecksumFormatKey(AFormat));
  return true;
}

void TSettings::SetSelectedHashes(TNxHashes AValue) {
  FSelectedHashes = AValue;
  StoreHashes(stgSelectedHashes, AValue);
}

void TSettings::SetSelectedTextHashes(TNxHashes AValue) {
  FSelectedTextHashes = AValue;
  StoreHashes(stgSelectedTextHashes, AValue);
}

void TSettings::StoreHashes(TSettingsOption AOption, TNxHashes AValue) {
  // The existing array is edited in place; any non-array value is replaced by a new empty array.
  INxJsonValue names = FSettings->GetPathedValue(SettingsKey(AOption).Key);
  if (!names->IsArray()) {
    names = TNxJson::NewValue();
    names->SetEmptyArray();
  }
  for (int ordinal = 0; ordinal < HashCount; ++ordinal) {
    const TNxHash hash = HashAt(ordinal);
    const bool selected = AValue.Contains(hash);
    bool present = false;
    // Every match is removed when the hash is not selected, and i is left unchanged because
    // removal shifts the rest down. For example, stored ["sha1","SHA1"] with SHA1 deselected loses
    // both entries. A selected hash that is absent is appended at the end.
    for (int i = 0; i < names->Count();) {
      const INxJsonValue element = names->GetByIndex(i);
      if (element->IsString() && SameTextAscii(element->AsString(), HashKey(hash))) {
        present = true;
        if (!selected) {
          names->Remove(element);
          continue;
        }
      }
      ++i;
    }
    if (selected && !present) names->Add(TNxJson::NewValue(HashKey(hash)));
  }
  // Needed when the array is new; for an edited one it rewrites the same value.
  Store(AOption, names);
}

bool TSettings::LoadFromStream(std::istream& AStream) {
  INxJsonValue document;
  try {
    document = TNxJson::Parse(&AStream);
  } catch (const EJsonError&) {
    // A parse error is treated like an empty document.
    document = nullptr;
  }
  // Only an object holds settings; anything else would be thrown away by the first change.
  FUnreadable = !document || !document->IsObject();
  // A value that is neither an array nor null leaves each cached set as it was before the load; an
  // unrecognised output name does the same for the digest type.
  FSettings = FUnreadable ? EmptyObject() : document;
  HashesFromValue(FSettings->GetPathedValue(SettingsKey(stgSelectedHashes).Key), FSelectedHashes);
  HashesFromValue(FSettings->GetPathedValue(SettingsKey(stgSelectedTextHashes).Key), FSelectedTextHashes);
  const INxJsonValue output = FSettings->GetPathedValue(SettingsKey(stgDigestOutputType).Key);
  TNxDigestOutputType type;
  if (output->IsString() && DigestOutputTypeFromName(output->AsString(), type)) FDigestOutputType = type;
  return true;
}

bool TSettings::SaveToStream(std::ostream& AStream) {
  // The stamp changes the stored document itself, so it stays in FSettings after the save.
  FSettings->SetPathedValue("app_version", TNxJson::NewValue(SettingsAppVersion));
  return TNxJson::SaveToStream(FSettings, AStream);
}
