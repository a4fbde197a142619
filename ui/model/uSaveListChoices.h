#pragma once
// What the save dialog offers for a queue: every format, but a Unix layout, SFV and FCIV
// only for algorithms the queue holds (they cannot stand in a neighbour's digest).

#include <functional>
#include <string>
#include <vector>

#include "uChecksumFileFormats.h"
#include "uFileHashList.h"
#include "uPathNames.h"

// Every algorithm of which some record holds a computed or an expected digest.
TNxHashes HashesInQueue(const TNxFileHashList& AFiles);
// The formats in the dialog's order.
std::vector<TChecksumFileFormat> SaveListChoices(TNxHashes APresent);
// The folder the save dialog opens in: that of the first record that is a plain file,
// exists and has digests, moved up to the folder of each later such record whose folder
// leads the current one (exact comparison, at a separator); empty when there is none. AExists is asked
// only about records that would change the choice.
std::string SaveListInitialFolder(const TNxFileHashList& AFiles,
                                  const std::function<bool(const TNxFileHashInfo&)>& AExists,
                                  TNxPathStyle AStyle = NativePathStyle);
// The type chosen in the dialog (1-based, as the dialog counts) as a format: the own XML
// format for an index outside the offered ones.
TChecksumFileFormat SaveListChosenFormat(const std::vector<TChecksumFileFormat>& AChoices, unsigned ATypeIndex);
// AName as saved in AFormat: a name without an extension gets the format's own.
std::string SaveListFileName(const std::string& AName, TChecksumFileFormat AFormat,
                             TNxPathStyle AStyle = NativePathStyle);
