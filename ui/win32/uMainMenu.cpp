/*
 * Builds the main window's menu bar, its pop-up menus and its accelerator table from declarative
 * TItem trees. TMenuBuilder walks a tree and keeps only items whose commands are in the available
 * set. It places separators only between items that remain, and collects an accelerator for each
 * shortcut while noting the Reopen and Language submenu handles. MenuCommandId and MenuCommandOf
 * map commands to menu ids in both directions. ApplyCommandStates uses them later to enable, check
 * and caption items, and FillLanguageMenu refills the Language submenu whenever it is called.
 */
#include "uMainMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "NxLib.Locale.Utils.h"
#include "uTranslation.h"
#include "uSettingsStore.h"
#include "uWin32Ui.h"
#include "uTextIds.h"
#include "wndMainFormIds.h"

using namespace MainFormIds;

namespace {

// Shortcut numbers of the translation manager that are not a menu text's own number.
constexpr int ShortcutClearEverything = 583;

// One item: a command, a separator (no command, no submenu) or a submenu.
struct TItem {
  // Empty for a separator and for a submenu without a command of its own; a leaf that gets
  // appended always has one.
  std::optional<TMainCommand> Command;
  int Text = 0;
  int Shortcut = 0;           // the translation manager's shortcut number, 0 for none
  UINT FixedKey = 0;          // or a fixed key without modifiers (F1, F5)
  std::vector<TItem> Items;   // a submenu
  bool Recent = false;        // the Reopen submenu, filled elsewhere
  bool Language = false;      // the Language menu, filled by FillLanguageMenu
  std::string Literal;        // a caption that is not translated (Text 0): an algorithm's name
};

// Shortcut is a number for the translation manager's GetShortCut; FixedKey is used only when no
// such number is given.
TItem Command(TMainCommand ACommand, int AText, int AShortcut = 0, UINT AFixedKey = 0) {
  TItem item;
  item.Command = ACommand;
  item.Text = AText;
  item.Shortcut = AShortcut;
  item.FixedKey = AFixedKey;
  return item;
}
TItem Separator() { return {}; }
TItem Submenu(int AText, std::vector<TItem> AItems, std::optional<TMainCommand> ACommand = std::nullopt) {
  TItem item;
  item.Command = ACommand;
  item.Text = AText;
  item.Items = std::move(AItems);
  return item;
}

// Text and shortcut share a number here (StrDigest, StrComparisonDigest), except Everything, which
// has its own shortcut number.
std::vector<TItem> ClearItems() {
  return {Command(cmdClearEverything, StrEverything, ShortcutClearEverything), Command(cmdClearDigest, StrDigest, StrDigest),
          Command(cmdClearComparison, StrComparisonDigest, StrComparisonDigest)};
}

// "File name", then one item per algorithm under its display name.
TItem SearchOnlineSubmenu() {
  // One item per algorithm, in HashAt order, with Text 0 so the builder shows Literal instead.
  std::vector<TItem> items{Command(cmdSearchOnlineFileName, StrFileName), Separator()};
  for (int i = 0; i < HashCount; ++i) {
    TItem item = Command(SearchOnlineCommand(HashAt(i)), 0);
    item.Literal = std::string(HashDisplayName(HashAt(i)));
    items.push_back(std::move(item));
  }
  // The submenu carries cmdSearchOnline, so it appears only when that command is available and at
  // least one of its items is.
  return Submenu(StrSearchOnlineMenu, std::move(items), cmdSearchOnline);
}

std::vector<TItem> MenuBarItems() {
  // Reopen and Language are created empty; the builder hands out their handles to be filled
  // elsewhere.
  TItem reopen = Submenu(StrReopen, {}, cmdReopen);
  reopen.Recent = true;
  // Text 0: the builder captions this submenu with LanguageMenuCaption instead.
  TItem language = Submenu(0, {}, cmdLanguageMenu);
  language.Language = true;
  return {
      Submenu(StrFileMenu,
              {Submenu(StrAddMenu, {Command(cmdAddFiles, StrAddFilesItem), Command(cmdAddFolder, StrAddFolderItem),
                                Command(cmdAddPath, StrAddPathItem), Command(cmdAddProcess, StrAddProcessItem)}),
               Command(cmdRemove, StrRemove), Command(cmdRemoveAll, StrRemoveAll), Command(cmdHashText, StrHashTextMenu),
               Separator(), Command(cmdOpenList, StrOpenList, StrOpenList), Command(cmdSaveList, StrSaveList, StrSaveList),
               reopen, Separator(), Command(cmdViewDetails, StrViewDetails), Command(cmdCalculate, StrCalculateMenu),
               Separator(), Command(cmdExit, StrExit)}),
      Submenu(StrEditMenu, {Command(cmdCopy, StrCopy, StrCopy), Command(cmdSelectAll, StrSelectAllMenu, StrSelectAllMenu),
                            Submenu(StrClear, ClearItems(), cmdClear), Separator(),
                            Command(cmdSelectHashes, StrSelectHashAlgorithmsMenu), Command(cmdPreferences, StrPreferencesMenu)}),
      Submenu(StrViewMenu, {Command(cmdShowAll, StrShowAll), Command(cmdShowInvalids, StrShowInvalids),
                            Command(cmdShowErrors, StrShowErrors), Separator(),
                            Command(cmdRefresh, StrRefresh, 0, VK_F5)}),
      Submenu(StrSearchMenu, {Command(cmdFind, StrFind, StrFind), Command(cmdUseRegExp, StrUseRegExp),
                              Command(cmdSearchDigests, StrSearchDigests), Separator(), SearchOnlineSubmenu()}),
      Submenu(StrToolsMenu,
              {Command(cmdCompareDigests, StrCompareDigests), Command(cmdQueryVirusTotal, StrQueryServiceMenu)}),
      language,
      Submenu(StrHelpMenu, {Command(cmdHelp, StrHelpContentsMenu, 0, VK_F1), Command(cmdTroubleshooting, StrTroubleshooting),
                            Command(cmdReportBug, StrReportBugMenu), Separator(), Command(cmdAbout, StrAboutMenu)}),
  };
}

std::vector<TItem> QueueContextItems() {
  return {Command(cmdContextSkip, StrSkip), Command(cmdContextViewDetails, StrViewDetails),
          Command(cmdContextShowInExplorer, StrShowInExplorer), Command(cmdContextCopyDigest, StrCopyDigest),
          Command(cmdContextCompareDigests, StrCompareDigests),
          Command(cmdContextQueryVirusTotal, StrQueryServiceMenu), SearchOnlineSubmenu(), Separator(),
          Submenu(StrClear, ClearItems(), cmdContextClear), Command(cmdContextRemove, StrRemove),
          Separator(), Command(cmdRefresh, StrRefresh, 0, VK_F5)};
}

// The shortcut's text as the locale library formats it.
std::wstring ShortcutText(TShortCut AShortCut) { return Utf8ToWide(TNxShortCut(AShortCut).ToString()); }

// Valid only for function keys: VK_F5 gives 5 and so "F5".
std::wstring KeyName(UINT AKey) { return L"F" + std::to_wstring(AKey - VK_F1 + 1); }

class TMenuBuilder {
 public:
  explicit TMenuBuilder(const TCommandSet& AAvailable) : FAvailable(AAvailable) {}

  // Separators only between items that are there.
  void Fill(HMENU AMenu, const std::vector<TItem>& AItems) {
    // separatorDue records that a separator came after something already shown. It is spent only
    // when another available item follows, so leading, trailing and doubled separators are
    // dropped: [unavailable A, separator, B] yields B alone.
    bool any = false, separatorDue = false;
    for (const TItem& item : AItems) {
      if (IsSeparator(item)) {
        separatorDue = any;
        continue;
      }
      if (!Available(item)) continue;
      if (separatorDue) AppendMenuW(AMenu, MF_SEPARATOR, 0, nullptr);
      Append(AMenu, item);
      any = true;
      separatorDue = false;
    }
  }

  // A submenu is there when its own command (if any) and one of its items are; Reopen is
  // there with its command alone.
  bool Available(const TItem& AItem) const {
    // A command missing from the set hides the item or submenu whatever it contains.
    if (AItem.Command && !FAvailable.Contains(*AItem.Command)) return false;
    if (AItem.Recent || AItem.Language) return true;
    // A leaf is kept only when it has a command; a separator fails here.
    if (AItem.Items.empty()) return AItem.Command.has_value();
    // Recursive: a submenu is hidden when none of its non-separator items, at any depth, are
    // available.
    for (const TItem& item : AItem.Items)
      if (!IsSeparator(item) && Available(item)) return true;
    return false;
  }

  std::vector<ACCEL> Accelerators;
  HMENU Recent = nullptr;
  HMENU Language = nullptr;

 private:
  static bool IsSeparator(const TItem& AItem) {
    // A separator is the item with nothing in it: no command, no items and no Recent or Language
    // mark.
    return !AItem.Command && AItem.Items.empty() && !AItem.Recent && !AItem.Language;
  }

  void Append(HMENU AMenu, const TItem& AItem) {
    // Recent and Language count as submenus even with no items.
    if (!AItem.Items.empty() || AItem.Recent || AItem.Language) {
      const HMENU sub = CreatePopupMenu();
      // Recent and Language are left empty here; their handles are stored for the caller to fill.
      if (AItem.Recent)
        Recent = sub;
      else if (AItem.Language)
        Language = sub;
      else
        Fill(sub, AItem.Items);
      // The submenu's own command rides on the menu, for ApplyCommandStates.
      if (AItem.Command) {
        MENUINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIM_MENUDATA;
        // A pop-up entry's id is its menu handle, so the command id is stored as the submenu's
        // menu data for ApplyCommandStates to read back.
        info.dwMenuData = static_cast<ULONG_PTR>(MenuCommandId(*AItem.Command));
        SetMenuInfo(sub, &info);
      }
      const std::wstring caption =
          AItem.Language ? Utf8ToWide(LanguageMenuCaption(NlsManager())) : UiText(AItem.Text);
      AppendMenuW(AMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
      return;
    }
    // "%s &Help" and "&About %s" name the program, "Query %s..." the service; an
    // algorithm's name is not translated.
    const char* argument = AItem.Text == StrAboutMenu || AItem.Text == StrHelpContentsMenu ? "Quorvex"
                           : AItem.Text == StrQueryServiceMenu                     ? "VirusTotal"
                                                                               : nullptr;
    // Formatted texts get the program's or the service's name as their argument; Text 0 means the
    // untranslated Literal.
    std::wstring caption = argument        ? Utf8ToWide(NlsManager().GetFormattedString(AItem.Text, {argument}))
                           : AItem.Text != 0 ? UiText(AItem.Text)
                                             : Utf8ToWide(AItem.Literal);
    // Safe to dereference: Fill appends only items that pass Available, and a leaf passes only
    // with a command.
    const int id = MenuCommandId(*AItem.Command);
    if (AItem.Shortcut != 0) {
      // A shortcut number the manager maps to 0 adds neither shortcut text nor an accelerator.
      if (const TShortCut shortcut = NlsManager().GetShortCut(AItem.Shortcut); shortcut != 0) {
        caption += L"\t" + ShortcutText(shortcut);
        AddAccelerator(shortcut, id);
      }
    } else if (AItem.FixedKey != 0) {
      caption += L"\t" + KeyName(AItem.FixedKey);
      // A fixed key takes no modifiers, so only FVIRTKEY is set.
      Accelerators.push_back({FVIRTKEY, static_cast<WORD>(AItem.FixedKey), static_cast<WORD>(id)});
    }
    AppendMenuW(AMenu, MF_STRING, static_cast<UINT_PTR>(id), caption.c_str());
  }

  // The low byte of the shortcut is the virtual key and scShift, scCtrl and scAlt are modifier
  // bits; Ctrl+C, for example, becomes FVIRTKEY | FCONTROL with key 'C'.
  void AddAccelerator(TShortCut AShortCut, int AId) {
    BYTE flags = FVIRTKEY;
    if (AShortCut & scShift) flags |= FSHIFT;
    if (AShortCut & scCtrl) flags |= FCONTROL;
    if (AShortCut & scAlt) flags |= FALT;
    Accelerators.push_back({flags, static_cast<WORD>(AShortCut & 0xFF), static_cast<WORD>(AId)});
  }

  const TCommandSet& FAvailable;
};

}  // namespace

// Some commands keep ids of their own (toolbar buttons and fixed menu ids); every other one is
// CmdCommandFirst plus its enum value.
int MenuCommandId(TMainCommand ACommand) {
  switch (ACommand) {
    case cmdAddFiles: return IdAddFiles;
    case cmdAddFolder: return IdSelectFolder;
    case cmdOpenList: return CmdOpenList;
    case cmdSaveList: return CmdSaveList;
    case cmdExit: return CmdExit;
    case cmdRemove: return IdRemove;
    case cmdRemoveAll: return CmdRemoveAll;
    case cmdSelectAll: return CmdSelectAll;
    case cmdEmptyRecent: return CmdEmptyRecent;
    case cmdCalculate: return IdCalculate;
    default: return CmdCommandFirst + static_cast<int>(ACommand);
  }
}

// Ids in the contiguous range are decoded directly; any other id is searched for among the fixed
// ids in MenuCommandId, and nullopt means it names no command.
std::optional<TMainCommand> MenuCommandOf(int AId) {
  if (AId >= CmdCommandFirst && AId < CmdCommandFirst + MainCommandCount)
    return static_cast<TMainCommand>(AId - CmdCommandFirst);
  for (int i = 0; i < MainCommandCount; ++i)
    if (MenuCommandId(static_cast<TMainCommand>(i)) == AId) return static_cast<TMainCommand>(i);
  return std::nullopt;
}

TMainMenu BuildMainMenu(const TCommandSet& AAvailable) {
  TMenuBuilder builder(AAvailable);
  TMainMenu menu;
  // Each Fill call below starts its own separator tracking, which is how the bar gets no
  // separators between menus.
  menu.Bar = CreateMenu();
  for (const TItem& item : MenuBarItems()) {
    // The bar has no separators, and a menu with nothing in it is left out.
    if (builder.Available(item)) builder.Fill(menu.Bar, {item});
  }
  menu.Recent = builder.Recent;
  menu.Language = builder.Language;
  // No table is made when no item has a shortcut, so Accelerators stays at its default.
  if (!builder.Accelerators.empty())
    menu.Accelerators =
        CreateAcceleratorTableW(builder.Accelerators.data(), static_cast<int>(builder.Accelerators.size()));
  return menu;
}

HMENU BuildOutputContextMenu(const TCommandSet& AAvailable) {
  TMenuBuilder builder(AAvailable);
  const HMENU menu = CreatePopupMenu();
  builder.Fill(menu, {Command(cmdCopy, StrCopy, StrCopy), Command(cmdSelectAll, StrSelectAllMenu, StrSelectAllMenu), Separator(),
                      Command(cmdRefresh, StrRefresh, 0, VK_F5)});
  return menu;
}

HMENU BuildSearchOptionsMenu(const TCommandSet& AAvailable) {
  TMenuBuilder builder(AAvailable);
  const HMENU menu = CreatePopupMenu();
  builder.Fill(menu, {Command(cmdUseRegExp, StrUseRegExp), Command(cmdSearchDigests, StrSearchDigests)});
  return menu;
}

HMENU BuildAddDropDown(const TCommandSet& AAvailable) {
  TMenuBuilder builder(AAvailable);
  const HMENU menu = CreatePopupMenu();
  builder.Fill(menu, {Command(cmdAddFiles, StrAddFilesDots), Command(cmdAddFolder, StrAddFolderDots),
                      Command(cmdAddPath, StrAddPathDots), Command(cmdAddProcess, StrAddProcessDots), Separator(),
                      Command(cmdOpenList, StrOpenList, StrOpenList)});
  return menu;
}

HMENU BuildRemoveDropDown(const TCommandSet& AAvailable) {
  TMenuBuilder builder(AAvailable);
  const HMENU menu = CreatePopupMenu();
  builder.Fill(menu, {Command(cmdRemove, StrRemove), Command(cmdRemoveAll, StrRemoveAll)});
  return menu;
}

HMENU BuildQueueContextMenu(const TCommandSet& AAvailable) {
  TMenuBuilder builder(AAvailable);
  const HMENU menu = CreatePopupMenu();
  builder.Fill(menu, QueueContextItems());
  return menu;
}

namespace {

// A caption changed while the menu lives keeps the shortcut text after its tab.
void SetCaptionKeepingShortcut(HMENU AMenu, UINT APosition, std::wstring ACaption) {
  // Called with no buffer, this returns the length without the terminator, hence the extra
  // character in the buffer.
  const int length = GetMenuStringW(AMenu, APosition, nullptr, 0, MF_BYPOSITION);
  std::wstring current(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  GetMenuStringW(AMenu, APosition, current.data(), static_cast<int>(current.size()), MF_BYPOSITION);
  current.resize(static_cast<std::size_t>(std::max(length, 0)));
  // Everything from the tab on (the shortcut text) is moved over to the new caption.
  if (const std::size_t tab = current.find(L'\t'); tab != std::wstring::npos) ACaption += current.substr(tab);
  // An unchanged caption is not set again.
  if (ACaption == current) return;
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = ACaption.data();
  SetMenuItemInfoW(AMenu, APosition, TRUE, &item);
}

}  // namespace

// Walks only the items directly in AMenu; submenus are not entered, so each level needs its own
// call.
void ApplyCommandStates(HMENU AMenu, const TMainCommandStates& AStates) {
  for (int i = 0; i < GetMenuItemCount(AMenu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_SUBMENU;
    GetMenuItemInfoW(AMenu, static_cast<UINT>(i), TRUE, &item);
    int id = static_cast<int>(item.wID);
    if (item.hSubMenu) {
      MENUINFO info{};
      info.cbSize = sizeof info;
      info.fMask = MIM_MENUDATA;
      // A submenu whose menu data cannot be read gets id 0.
      id = GetMenuInfo(item.hSubMenu, &info) ? static_cast<int>(info.dwMenuData) : 0;
    }
    const std::optional<TMainCommand> command = MenuCommandOf(id);
    // Separators, language entries and other items that name no command are left as they are.
    if (!command) continue;
    const TCommandState& state = AStates[*command];
    const UINT position = static_cast<UINT>(i);
    // A command that is hidden or disabled is grayed, since menus here are not rebuilt to hide
    // items.
    EnableMenuItem(AMenu, position, MF_BYPOSITION | (state.Enabled && state.Visible ? MF_ENABLED : MF_GRAYED));
    // Submenu entries are never checked.
    if (!item.hSubMenu) CheckMenuItem(AMenu, position, MF_BYPOSITION | (state.Checked ? MF_CHECKED : MF_UNCHECKED));
    // Only the Calculate item's caption changes at run time; SetCaptionKeepingShortcut keeps its
    // shortcut text.
    if (*command == cmdCalculate) SetCaptionKeepingShortcut(AMenu, position, UiText(AStates.CalculateCaption));
  }
}

void FillLanguageMenu(HMENU AMenu, const std::vector<INlsLanguageInfo>& ALanguages) {
  while (GetMenuItemCount(AMenu) > 0) DeleteMenu(AMenu, 0, MF_BYPOSITION);
  TNlsManager& texts = NlsManager();
  // The ids are CmdLanguageFirst for automatic, + 1 for the built-in language, and + 2 + i for the
  // i-th entry of ALanguages.
  AppendMenuW(AMenu, MF_STRING, CmdLanguageFirst, Utf8ToWide(AutomaticLanguageCaption(texts)).c_str());
  AppendMenuW(AMenu, MF_STRING, CmdLanguageFirst + 1, Utf8ToWide(texts.BuiltInLanguage()->GetNativeName()).c_str());
  // The separator appears only when there are entries for it to divide.
  if (!ALanguages.empty()) AppendMenuW(AMenu, MF_SEPARATOR, 0, nullptr);
  for (std::size_t i = 0; i < ALanguages.size(); ++i)
    AppendMenuW(AMenu, MF_STRING, CmdLanguageFirst + 2 + static_cast<UINT_PTR>(i),
                Utf8ToWide(ALanguages[i]->GetNativeName()).c_str());
  // No entry returned means no language is marked.
  const std::optional<int> checked = CheckedLanguageEntry(texts, Settings()->Language(), ALanguages);
  if (checked) {
    const UINT id = static_cast<UINT>(CmdLanguageFirst + 2 + *checked);
    // The radio range runs from the automatic entry to the last language, so any earlier mark in
    // the menu is cleared.
    CheckMenuRadioItem(AMenu, CmdLanguageFirst, CmdLanguageFirst + 1 + static_cast<UINT>(ALanguages.size()), id,
                       MF_BYCOMMAND);
  }
}
