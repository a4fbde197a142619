#pragma once
// Sum lists (".md5", ".sha1", ... ".sha512"): one digest per file in the plain, Unix or
// BSD layout. One reader takes all three; the layout is decided by the first line that
// holds a digest. A single line that breaks the rules rejects the whole list.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uChecksumEntries.h"
#include "uChecksumFileFormats.h"
#include "uChecksumListWriting.h"

// AHash is the algorithm of lines that do not name one. csfrOK with the entries, or
// another result and no entries.
TChecksumFileResult ParseSumList(std::span<const std::uint8_t> ABytes, TNxHash AHash, TChecksumFileEntries& AEntries);

// Four header lines (generator, web address, ADateTime, an empty line), then one line per
// whole-file record; UTF-8 without a byte-order mark, every line ended by the layout's
// break (LF for Unix, CR LF otherwise). POSIX names with a line break or a backslash are
// written in coreutils' escaped form (the line starts with "\", the name holds "\n",
// "\r" and "\\"), which the reader takes too. csfrOK when at least one record line was
// written; csfrNameNotWritable when a name would not read back the same; otherwise
// csfrBadParameters. AOut is left empty on every failure.
TChecksumFileResult WriteSumList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TNxHash AHash, TSumListLayout ALayout, TListPathStyle AStyle,
                                 std::string_view ADateTime);
