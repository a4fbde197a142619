#pragma once
// What the save dialog offers for a queue: every format, but a Unix layout, SFV and FCIV
// only for algorithms the queue holds (they cannot stand in a neighbour's digest).

#include <vector>

#include "uChecksumFileFormats.h"
#include "uFileHashList.h"

// Every algorithm of which some record holds a computed or an expected digest.
TNxHashes HashesInQueue(const TNxFileHashList& AFiles);
// The formats in the dialog's order.
std::vector<TChecksumFileFormat> SaveListChoices(TNxHashes APresent);
