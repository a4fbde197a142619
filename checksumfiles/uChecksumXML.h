#pragma once
// The two XML lists: the program's own (".qvd", every algorithm, blocks and sizes) and
// the FCIV list (".xml", MD5 and SHA-1 in Base64). Element names are matched as the
// formats have always been read: the root elements and "Group" exactly, the entries
// ("File", "Digest", "FILE_ENTRY") without regard to ASCII case.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uChecksumEntries.h"
#include "uChecksumFileFormats.h"
#include "uChecksumListWriting.h"

// csfrOK with the entries, or another result and no entries.
TChecksumFileResult ParseQVDList(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries);
TChecksumFileResult ParseFCIVList(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries);

// UTF-8 documents indented by two spaces, lines ended by LF, no byte-order mark.
// csfrBadParameters for an empty queue, csfrInternalError when an element cannot be
// added; otherwise csfrOK, even when no record qualified.
TChecksumFileResult WriteQVDList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TListPathStyle AStyle);
TChecksumFileResult WriteFCIVList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                  TListPathStyle AStyle);

// Whether the first element of the document is named "FCIV" (local name, ASCII case
// ignored). Content behind that element's name need not be well-formed, nor be there:
// the bytes may be the start of a file only.
bool IsFCIVDocument(std::span<const std::uint8_t> ABytes);
