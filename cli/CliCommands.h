#pragma once
// The three commands; each returns the process's exit status.

#include "CliOptions.h"
#include "uChecksumFileFormats.h"
#include "uFileHashList.h"

int RunHashCommand(const TCliOptions& AOptions);
int RunVerifyCommand(const TCliOptions& AOptions);
int RunTextCommand(const TCliOptions& AOptions);
// hash --update LIST.
int RunUpdateCommand(const TCliOptions& AOptions);

// The first list format whose default extension AFile has (".md5": the plain layout).
bool FormatOfExtension(const std::string& AFile, TChecksumFileFormat& AFormat);
// The sum-list format of AHash in ALayout (the own XML list when there is none).
TChecksumFileFormat SumListFormatOf(TNxHash AHash, TSumListLayout ALayout);
// The format -f names; false with AError saying which names there are.
bool NamedListFormat(const std::string& AKey, TChecksumFileFormat& AFormat, std::string& AError);
// The list format -o asks for: by -f, else by the file's extension (a sum list in the
// Unix layout on POSIX systems).
bool ListFormatOf(const TCliOptions& AOptions, TChecksumFileFormat& AFormat, std::string& AError);
// The algorithms a format stores (none for the own XML list, which stores whatever it gets).
TNxHashes HashesOfFormat(TChecksumFileFormat AFormat);
// Writes the queue to AOptions.Output; false after saying why.
bool SaveHashList(const TNxFileHashList& AList, const TCliOptions& AOptions, TChecksumFileFormat AFormat);

// Prints "quorvex-cli: <message>" on standard error.
void CliError(const std::string& AMessage);

