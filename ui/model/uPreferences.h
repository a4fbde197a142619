#pragma once
// What the preferences window decides, without a window: the system-integration
// buttons (which are shown, enabled and marked for elevation, and what a click runs),
// the options it writes the moment they change, the digest sample, and the language
// list.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Locale.NLS.h"
#include "uDigest.h"

// --- the system-integration group ---------------------------------------------------------

enum class TRegistrationScope : std::uint8_t { rscNone, rscCurrentUser, rscAllUsers };
using enum TRegistrationScope;

// What the refresh reads from the system.
struct TIntegrationFacts {
  std::uint8_t RegisteredProgIds = 0;   // the 3-bit mask of ProgIDs under HKLM\Software\Classes
  bool MachineClassesWritable = false;  // this user may write HKLM\Software\Classes
  bool VistaOrLater = true;
  bool Windows64 = false;               // this 32-bit program runs under WOW64
  bool ExtensionPresent = false;        // the extension build for this system is beside the program
  TRegistrationScope ClassScope = rscNone;
  TRegistrationScope HandlersScope = rscNone;
};

struct TButtonLook {
  bool Visible = true;
  bool Enabled = true;
  bool Marked = false;  // the elevation shield
  friend bool operator==(const TButtonLook&, const TButtonLook&) = default;
};

// The context-menu button's record of what the refresh found: the high 16 bits 0x10000
// (class per user) or 0x20000 (all users), the low 16 bits 1 (handlers per user) or 2
// (all users); 0 for nothing registered.
using TContextMenuTag = std::uint32_t;
constexpr int ContextMenuState(TContextMenuTag ATag) { return static_cast<int>(ATag & 0xFFFF); }

struct TIntegrationLook {
  TButtonLook Associate;
  TButtonLook Remove;
  TButtonLook ContextMenu;
  TButtonLook UserOnly;      // "Current user only"; Marked unused
  bool UserOnlyTicked = false;
  std::int32_t ContextMenuCaption = 614;  // [614] add, or [615] remove
  TContextMenuTag Tag = 0;
};

// The refresh after opening and after every action of the group. AUserOnlyTicked is
// the box as it is; the answer says how it is to be.
TIntegrationLook IntegrationLook(const TIntegrationFacts& AFacts, bool AUserOnlyTicked);
// "Current user only" was clicked: the context-menu button's mark and enabled state.
void UserOnlyChanged(TIntegrationLook& ALook, const TIntegrationFacts& AFacts, bool ATicked);

// How "Associate file types" acts.
enum class TAssociateRoute : std::uint8_t {
  arIntegrationWindow,  // before Windows Vista: the system-integration window
  arElevatedSelf,       // the program itself, elevated: "/SETUP /REGISTERFILETYPES"
  arInProcess,          // register here (unless all ProgIDs are there), then the system's window
};
using enum TAssociateRoute;
TAssociateRoute AssociateRoute(const TIntegrationFacts& AFacts, bool AMarked);
inline constexpr char RegisterFileTypesParams[] = "/SETUP /REGISTERFILETYPES";
inline constexpr char UninstallParams[] = "/UNINSTALL";

// The "Associate file types" window of systems before Vista: its check boxes in the
// order shown, each standing for a file type's index, and how the window looks.
struct TAssociateBox {
  const char* Caption;
  int FileType;
};
inline constexpr TAssociateBox AssociateBoxes[] = {
    {".QVD", 0}, {".MD5", 2}, {".SHA1", 3}, {".SHA256", 4}, {".SHA384", 5}, {".SHA512", 6}, {".SFV", 1},
};
struct TAssociateFormLook {
  bool BoxesVisible = true;  // Vista and later leave the choice to the system's window
  bool BoxesEnabled = true;
  TButtonLook Ok;
};
TAssociateFormLook AssociateFormLook(const TIntegrationFacts& AFacts);
// The file-type mask of the ticked boxes (AChecked in AssociateBoxes' order).
std::uint8_t AssociateMask(const bool (&AChecked)[std::size(AssociateBoxes)]);

// How the context-menu button acts.
enum class TContextMenuRoute : std::uint8_t {
  cmrHelper,     // the 64-bit registration helper
  cmrElevatedSelf,  // the program itself through "runas" with Params
  cmrInProcess,  // this process writes the registry
};
using enum TContextMenuRoute;
struct TContextMenuAction {
  TContextMenuRoute Route = cmrInProcess;
  bool Register = true;
  bool PerUser = false;
  bool Elevate = false;  // the helper only
  std::string Params;    // cmrElevatedSelf only
  friend bool operator==(const TContextMenuAction&, const TContextMenuAction&) = default;
};
// Per-user registration never elevates: an elevated run may be another account's and
// would write that account's registry.
TContextMenuAction ContextMenuAction(const TIntegrationFacts& AFacts, TContextMenuTag ATag, bool AUserOnlyTicked,
                                     bool AMarked);

// The language list's entries.
struct TLanguageEntry {
  std::string Text;
  INlsLanguageInfo Info;  // none for the built-in English
};
struct TLanguageList {
  std::vector<TLanguageEntry> Entries;
  bool Automatic = false;
  int Selected = -1;  // -1: none
};

// --- options ------------------------------------------------------------------------------

// The window's check boxes, in the order of the pages.
enum class TPreferenceCheck : std::uint8_t {
  pcAutoStartCalc,
  pcUseFolderRecursion,
  pcShowLanguageMenuItem,
  pcVirusTotalUseHttps,
  pcVirusTotalConfirmUpload,
  pcSingleWindow,
  pcIgnorePathNotExist,
  pcTrackQueueProgress,
  pcAutoSelectFilesOnCompletion,
};
using enum TPreferenceCheck;
inline constexpr int PreferenceCheckCount = 9;

// The recent-lists menu honours sizes up to this.
inline constexpr int MaxRecentListsSize = 99;

// The options over the process's settings (uSettingsStore.h). Each setter stores and
// saves only a value that differs from the stored one; true when it stored. With
// AOverrideReadOnly the saves write even read-only settings.
class TPreferencesModel {
 public:
  explicit TPreferencesModel(bool AOverrideReadOnly = false) : FOverrideReadOnly(AOverrideReadOnly) {}

  bool Checked(TPreferenceCheck ACheck) const;
  bool SetChecked(TPreferenceCheck ACheck, bool AValue);
  int DigestOutputIndex() const;
  bool SetDigestOutputIndex(int AIndex);
  // The recent-lists size when the field is left or the window closes: only a complete
  // decimal number counts (an empty or partial field changes nothing), clamped to what
  // the menu honours. The text the field should then show is put in AShown.
  bool CommitRecentListsSize(std::string_view AText, std::string& AShown);
  std::string RecentListsSizeText() const;
  // The key is compared exactly: keys are case-sensitive.
  bool CommitVirusTotalApiKey(const std::string& AText);
  std::string VirusTotalApiKey() const;
  // The language choice, stored, saved, and told to the manager's subscribers.
  void ChooseAutomaticLanguage(TNlsManager& AManager) const;
  void ChooseLanguage(TNlsManager& AManager, const TLanguageEntry& AEntry) const;

 private:
  void Save() const;
  bool FOverrideReadOnly;
};

// The digest of "123456789" (UTF-16LE) with MD5, in AForm: what the sample shows.
std::string DigestSample(TNxDigestOutputType AForm);

// --- the language page --------------------------------------------------------------------

inline constexpr char BuiltInLanguageEntry[] = "English (United States)";
// The entries as listed: the built-in English first, then the manager's languages in
// its order, each by its native name and, when that differs, " - " and its English name.
TLanguageList BuildLanguageList(const TNlsManager& AManager, const std::string& ALanguageSetting);
// The page's caption: "Language", or "Language / " and the current language's word.
std::string LanguagePageCaption(const TNlsManager& AManager);
