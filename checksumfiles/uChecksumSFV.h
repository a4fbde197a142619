#pragma once
// SFV lists: one line per file, the name and its CRC-32 as 8 hexadecimal digits. A
// single line that breaks the rules rejects the whole list.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uChecksumEntries.h"
#include "uChecksumFileFormats.h"
#include "uChecksumListWriting.h"

// csfrOK with the entries, or another result and no entries.
TChecksumFileResult ParseSFVList(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries);

// UTF-8 with a byte-order mark, CR LF after every line, no comments. csfrOK when at
// least one line was written; csfrNameNotWritable when a name would not read back the
// same (SFV has no escapes); otherwise csfrBadParameters. AOut is left empty on every
// failure.
TChecksumFileResult WriteSFVList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TListPathStyle AStyle);
