#pragma once
// The main window's control and command identifiers, shared with the tests that drive it.

namespace MainFormIds {
enum : int {
  IdList = 100,
  IdStatus,
  IdPause,
  IdSkip,
  IdCalculate,
  IdSelectFiles,
  IdSelectFolder,
  IdVerify,
  IdDropText,
  IdAddFiles,
  IdRemove,
  IdHashes,
  IdShowLabel,
  IdFilterAll,
  IdFilterInvalids,
  IdFilterErrors,
  IdSearch,
  IdOutput,
  IdTrackWork,
  IdSelectAllButton,
  IdSearchOptions,
  IdSearchClear,
  CmdOpenList = 200,
  CmdSaveList,
  CmdExit,
  CmdRemoveAll,
  CmdSelectAll,
  CmdEmptyRecent,
  CmdRecentFirst = 400,  // one per recent list
  CmdLanguageFirst = 600,  // Automatic, English, then one per language folder
  CmdCommandFirst = 1000,  // one per command of the command table
};
}  // namespace MainFormIds
