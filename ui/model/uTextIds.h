#pragma once
// Numbers of the built-in texts the window code asks the translation manager for, one name
// per number, saying what the text says (the English is quoted where the name alone would
// leave it open). The list is written once: it declares the names and lists the numbers, so
// that a test can check every one against the built-in English.

#include <cstdint>

#define QV_TEXT_IDS(X) \
  X(StrLanguage, 1)                                                                         \
  X(StrFileMenu, 101)                  /* "&File" */                                        \
  X(StrOpenList, 102)                                                                       \
  X(StrCalculateMenu, 103)             /* "&Calculate" */                                   \
  X(StrExit, 104)                                                                           \
  X(StrAddMenu, 105)                   /* "&Add" */                                         \
  X(StrAddFilesItem, 106)              /* "Files..." */                                     \
  X(StrAddFolderItem, 107)             /* "Folder..." */                                    \
  X(StrAddPathItem, 108)               /* "Path..." */                                      \
  X(StrAddProcessItem, 109)            /* "Process..." */                                   \
  X(StrSaveList, 110)                                                                       \
  X(StrHashTextMenu, 111)              /* "Hash &text string..." */                         \
  X(StrReopen, 112)                                                                         \
  X(StrEmptyRecent, 113)               /* "&Empty list..." */                               \
  X(StrHelpMenu, 121)                  /* "&Help" */                                        \
  X(StrHelpContentsMenu, 122)          /* "%s &Help" */                                     \
  X(StrAboutMenu, 123)                 /* "&About %s" */                                    \
  X(StrReportBugMenu, 124)             /* "&Report bug" */                                  \
  X(StrTroubleshooting, 125)           /* "Troubleshooting information" */                  \
  X(StrEditMenu, 141)                  /* "&Edit" */                                        \
  X(StrSelectAllMenu, 142)             /* "Select &all" */                                  \
  X(StrPreferencesMenu, 143)           /* "Pre&ferences..." */                              \
  X(StrCopy, 144)                                                                           \
  X(StrSelectHashAlgorithmsMenu, 145)  /* "Select &hash algorithms" */                      \
  X(StrSearchMenu, 161)                /* "&Search" */                                      \
  X(StrFind, 162)                                                                           \
  X(StrUseRegExp, 163)                 /* "Use &regular expression" */                      \
  X(StrSearchDigests, 164)                                                                  \
  X(StrSearchOnlineMenu, 165)          /* "Search &online" */                               \
  X(StrViewMenu, 181)                  /* "&View" */                                        \
  X(StrShowAll, 182)                                                                        \
  X(StrShowInvalids, 183)                                                                   \
  X(StrShowErrors, 184)                                                                     \
  X(StrToolsMenu, 201)                 /* "&Tools" */                                       \
  X(StrAboutCaption, 301)              /* "About %s" */                                     \
  X(StrLicense, 304)                                                                        \
  X(StrVisitWebsite, 305)                                                                   \
  X(StrReportBug, 306)                                                                      \
  X(StrOpenFilesTitle, 307)            /* "Open" */                                         \
  X(StrCancel, 309)                                                                         \
  X(StrFileNameLabel, 310)             /* "File name:" */                                   \
  X(StrAllFiles, 311)                                                                       \
  X(StrTranslation, 312)                                                                    \
  X(StrAuthor, 313)                    /* "Author: %s" */                                   \
  X(StrLocale, 314)                    /* "Locale: %s" */                                   \
  X(StrLocaleId, 315)                  /* "Locale ID: %s (%s)" */                           \
  X(StrName, 316)                      /* "Name: %s" */                                     \
  X(StrNativeName, 317)                /* "Native name: %s" */                              \
  X(StrOk, 318)                                                                             \
  X(StrClose, 319)                                                                          \
  X(StrRefresh, 320)                                                                        \
  X(StrSelectAll, 321)                                                                      \
  X(StrSelectNone, 322)                                                                     \
  X(StrAdd, 323)                                                                            \
  X(StrPreferencesCaption, 324)        /* "Preferences" */                                  \
  X(StrPrevious, 325)                                                                       \
  X(StrNext, 326)                                                                           \
  X(StrOpenListTitle, 327)             /* "Open" */                                         \
  X(StrAllSupported, 328)              /* "All supported files" */                          \
  X(StrSave, 329)                                                                           \
  X(StrSaveAs, 330)                                                                         \
  X(StrAssociateFileTypes, 331)                                                             \
  X(StrRemoveAssociations, 332)        /* "Remove file associations" */                     \
  X(StrCopyToClipboard, 333)                                                                \
  X(StrRetry, 334)                                                                          \
  X(StrUpload, 335)                                                                         \
  X(StrAddFilesDots, 501)              /* "Add files..." */                                 \
  X(StrAddFolderDots, 502)             /* "Add folder..." */                                \
  X(StrAddFiles, 503)                                                                       \
  X(StrRemove, 504)                                                                         \
  X(StrRemoveAll, 505)                                                                      \
  X(StrClear, 506)                                                                          \
  X(StrShowInExplorer, 507)            /* "Show in Windows Explorer" */                     \
  X(StrCalculatingRemaining, 508)      /* "Calculating... %s file(s) remaining." */         \
  X(StrCalculatingPercent, 509)        /* "Calculating... %s %%" */                         \
  X(StrCalculatingPercentPaused, 510)  /* "Calculating... %s %% [ Paused ]" */              \
  X(StrQueued, 511)                                                                         \
  X(StrError, 513)                                                                          \
  X(StrErrorCannotOpen, 514)           /* "Error: cannot open file" */                      \
  X(StrPaused, 515)                                                                         \
  X(StrPause, 516)                                                                          \
  X(StrFileCount, 517)                 /* "%s file(s)." */                                  \
  X(StrSelectFiles, 518)                                                                    \
  X(StrCalculate, 519)                                                                      \
  X(StrStop, 520)                                                                           \
  X(StrCanceled, 521)                                                                       \
  X(StrSelectHashAlgorithms, 522)                                                           \
  X(StrSelectFolder, 523)                                                                   \
  X(StrDragHere, 524)                  /* "Drag files here or..." */                        \
  X(StrIncludeSubDirs, 525)            /* "Include sub-folders" */                          \
  X(StrSkip, 526)                                                                           \
  X(StrResume, 527)                                                                         \
  X(StrCompareDigests, 528)                                                                 \
  X(StrCompareDigestsCaption, 529)     /* "Compare Digests" */                              \
  X(StrTypeDigest, 530)                                                                     \
  X(StrAddPathDots, 531)               /* "Add path..." */                                  \
  X(StrAddProcessDots, 532)            /* "Add process..." */                               \
  X(StrProcessListCaption, 533)        /* "Process List" */                                 \
  X(StrSelectProcess, 534)             /* "Select one or more processes" */                 \
  X(StrPathColumn, 535)                /* "Path" */                                         \
  X(StrProcessId, 536)                                                                      \
  X(StrPathLabel, 537)                 /* "Path:" */                                        \
  X(StrAddPathCaption, 538)            /* "Add path" */                                     \
  X(StrOffset, 539)                                                                         \
  X(StrEntireFile, 540)                /* "Calculate entire file" */                        \
  X(StrBlock, 541)                     /* "Calculate specified block" */                    \
  X(StrLength, 542)                    /* "Block size (in bytes)" */                        \
  X(StrBasics, 543)                                                                         \
  X(StrAdvanced, 544)                                                                       \
  X(StrStartCalc, 545)                 /* "Start calculation immediately after addin..." */ \
  X(StrFolderRecursion, 546)           /* "Add folders recursively by default." */          \
  X(StrVTDescription, 547)             /* "%s is a service that analyzes suspicious..." */  \
  X(StrApiKey, 548)                                                                         \
  X(StrQueryServiceCaption, 549)       /* "Query %s" */                                     \
  X(StrAntivirus, 550)                                                                      \
  X(StrResult, 551)                                                                         \
  X(StrViewFullReport, 552)                                                                 \
  X(StrReportDate, 553)                /* "Report date: %s" */                              \
  X(StrResults, 554)                   /* "Results: %s/%s (%s%%)" */                        \
  X(StrCouldNotConnect, 559)           /* "Could not connect to %s." */                     \
  X(StrViewDetails, 565)                                                                    \
  X(StrQueryServiceMenu, 566)          /* "Query %s..." */                                  \
  X(StrFileName, 567)                                                                       \
  X(StrFileSize, 568)                                                                       \
  X(StrBlockSize, 569)                                                                      \
  X(StrBlockOffset, 570)                                                                    \
  X(StrDigests, 571)                                                                        \
  X(StrDigest, 572)                                                                         \
  X(StrHash, 573)                                                                           \
  X(StrComparisonDigest, 574)                                                               \
  X(StrUnknown, 575)                                                                        \
  X(StrVerify, 576)                    /* "Verify file integrity" */                        \
  X(StrUseHttps, 577)                  /* "Use secure connection" */                        \
  X(StrSearchOnline, 578)                                                                   \
  X(StrFilesToAdd, 579)                /* "%s files to add." */                             \
  X(StrSearchPlaceholder, 581)         /* "Search" */                                       \
  X(StrShowLabel, 582)                 /* "Show" */                                         \
  X(StrFilterInvalids, 584)            /* "Invalids" */                                     \
  X(StrEverything, 585)                                                                     \
  X(StrNoItemsFound, 586)                                                                   \
  X(StrFilterError, 587)               /* "Error" */                                        \
  X(StrSystemIntegration, 588)                                                              \
  X(StrAssociateWith, 589)                                                                  \
  X(StrReadingFolder, 590)             /* "Reading folder content..." */                    \
  X(StrSelectHashesHint, 591)          /* "Click here to select hash algorithms" */         \
  X(StrNoHashes, 592)                  /* "No hash algorithms selected" */                  \
  X(StrInformation, 595)                                                                    \
  X(StrFileVersion, 596)               /* "File version: %s" */                             \
  X(StrBuildTime, 597)                 /* "Build time: %s" */                               \
  X(StrText, 598)                                                                           \
  X(StrEncoding, 599)                                                                       \
  X(StrHashTextCaption, 600)           /* "Hash Text String" */                             \
  X(StrSearchProcess, 601)                                                                  \
  X(StrOther, 602)                                                                          \
  X(StrShowInMenuBar, 603)                                                                  \
  X(StrFilterAllCount, 605)            /* "All (%s)" */                                     \
  X(StrFilterInvalidsCount, 606)       /* "Invalids (%s)" */                                \
  X(StrFilterErrorsCount, 607)         /* "Errors (%s)" */                                  \
  X(StrErrorFileNotFound, 608)                                                              \
  X(StrUnresolvedPaths, 609)           /* "Add files not found to file queue" */            \
  X(StrReplaceQueue, 610)              /* "Replace current file queue" */                   \
  X(StrSelectParentFolder, 611)                                                             \
  X(StrUserOnly, 616)                  /* "Current user only" */                            \
  X(StrSingleWindow, 618)              /* "Enable single window mode" */                    \
  X(StrTrackProgress, 620)             /* "Track file queue progress" */                    \
  X(StrAutoSelect, 621)                /* "Automatically select all files when calcu..." */ \
  X(StrAskEmptyRecent, 622)            /* "Are you sure you want to empty the Reopen..." */ \
  X(StrRecentSize, 623)                /* "Max. number of items in Reopen menu:" */         \
  X(StrCanceling, 624)                                                                      \
  X(StrSubsidiary, 643)                /* "* %s is a subsidiary of %s." */                  \
  X(StrOtherAlgorithms, 650)                                                                \
  X(StrDigestAs, 651)                  /* "Display digest value as:" */                     \
  X(StrSample, 652)                    /* "Sample: %s" */                                   \
  X(StrUploading, 657)                 /* "Uploading... %s%%" */                            \
  X(StrUploadComplete, 658)            /* "Upload complete. Opening report..." */           \
  X(StrNothingCalculated, 660)         /* "None of the files in the queue were calcu..." */ \
  X(StrHexLower, 661)                  /* "Hexadecimal (lower case)" */                     \
  X(StrHexUpper, 662)                  /* "Hexadecimal (upper case)" */                     \
  X(StrAskRemoveMissing, 663)          /* "File not found. Do you want to remove the..." */ \
  X(StrOpenFailed, 664)                /* "Could not open file." */                         \
  X(StrOpenDenied, 665)                /* "Cannot open file. Reason: access denied." */     \
  X(StrAskRemoveUnrecognized, 666)     /* "Cannot open file. Reason: unrecognized fi..." */ \
  X(StrAskRemoveEmpty, 667)            /* "The file does not contain relevant data...." */  \
  X(StrSaveDenied, 668)                /* "Cannot save file. Reason: access denied." */     \
  X(StrSaveFailed, 669)                /* "Cannot save file. Reason: internal error." */    \
  X(StrSizeWithBytes, 670)             /* "%s (%s bytes)" */                                \
  X(StrNotANumber, 690)                /* "'%s' is not a valid number." */                  \
  X(StrNotADigest, 701)                /* "Not a digest in hexadecimal, Base32 or Ba..." */ \
  X(StrSaveDialogNotOpened, 702)       /* "The save dialog could not be opened." */         \
  X(StrFileNotWritten, 703)            /* "The file could not be written." */               \
  X(StrFileTypesNotRegistered, 704)    /* "The file types could not be registered." */      \
  X(StrKeyInClear, 705)                /* "Without a secure connection the API key t..." */ \
  X(StrSharedWithPartners, 706)        /* "The file will be shared with %s and its p..." */ \
  X(StrDoNotAskAgain, 707)                                                                  \
  X(StrAskBeforeUpload, 708)                                                                \
  X(StrBatchUnreadable, 720)           /* "The batch file '%s' could not be read." */       \
  X(StrBatchKept, 721)                 /* "'%s' was not deleted: it is not a batch f..." */ \
  X(StrSwitchNotANumber, 722)          /* "%s: '%s' is not a valid number. The switc..." */ \
  X(StrEnterPath, 723)                 /* "Enter the path of a file or folder." */          \
  X(StrAlgorithmCount, 730)            /* "%s algorithms" */                                \
  X(StrCopyDigest, 731)                                                                     \
  X(StrVerificationSummary, 740)       /* "Verified: %s matched, %s did not match, ..." */ \
  X(StrSearchOptions, 741)             /* "Search options" */                               \
  X(StrClearSearch, 742)               /* "Clear search" */                                 \
  X(StrByteCountOne, 743)              /* "%s byte" */                                      \
  X(StrByteCountOther, 744)            /* "%s bytes" */                                     \
  X(StrFileQueue, 745)                 /* "File queue" */                                   \
  X(StrBadgeMatches, 746)              /* "%s matches" */                                   \
  X(StrBadgeDiffers, 747)              /* "%s does not match" */

#define QV_DECLARE_TEXT_ID(AName, ANumber) inline constexpr std::int32_t AName = ANumber;
QV_TEXT_IDS(QV_DECLARE_TEXT_ID)
#undef QV_DECLARE_TEXT_ID

#define QV_LIST_TEXT_ID(AName, ANumber) ANumber,
inline constexpr std::int32_t AllTextIds[] = {QV_TEXT_IDS(QV_LIST_TEXT_ID)};
#undef QV_LIST_TEXT_ID
