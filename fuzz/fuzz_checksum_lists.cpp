// libFuzzer target for every list parser (sum lists, SFV, the own XML list, FCIV): any
// input is accepted with entries or rejected with none, never crashes or hangs. Accepted
// lists are written again in their format and must read back the same, or be refused.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "uChecksumSFV.h"
#include "uChecksumSum.h"
#include "uChecksumXML.h"

namespace {

// Results and entries agree: csfrOK exactly when there are entries, each with a name
// and at least one digest of its algorithm's size.
void CheckEntries(TChecksumFileResult AResult, const TChecksumFileEntries& AEntries, bool AExactSizes) {
  Require((AResult == csfrOK) == !AEntries.empty(), "csfrOK without entries or entries without csfrOK");
  for (const TChecksumFileEntry& e : AEntries) {
    Require(!e.Name.empty() && !e.Digests.empty(), "an entry without a name or a digest");
    for (const INxDigest& d : e.Digests) {
      Require(e.RequestHashes.Contains(d->Algorithm()), "a digest that is not asked for");
      if (AExactSizes) Require(d->Length() == HashDigestBytes(d->Algorithm()), "a digest of the wrong size");
    }
  }
}

// Entries as queue records (no file is looked at), written and read again. AWrite takes
// (text, base folder, records, path style), AParse (bytes, entries).
template <typename TWrite, typename TParse>
void CheckRoundTrip(const TChecksumFileEntries& AEntries, TWrite AWrite, TParse AParse, bool ABlocks) {
  TNxFileHashList list;
  for (const TChecksumFileEntry& e : AEntries) {
    INxDigestList expected = CreateDigestList();
    for (const INxDigest& d : e.Digests) expected->Add(d);
    auto record = std::make_unique<TNxFileHashInfo>(e.Name, e.Name, pthDos, -1, ABlocks ? e.Offset : 0,
                                                    ABlocks ? e.BlockSize : 0, nullptr, expected);
    list.Add(record);  // a duplicate of an earlier entry stays out
  }
  std::string text;
  const TChecksumFileResult written = AWrite(text, "", list, lpsPosix);
  // A name the format cannot carry (a NUL that turns a whole line list into ANSI) is
  // refused; anything written must read back as it was.
  Require(written == csfrOK || written == csfrNameNotWritable, "an accepted list cannot be written");
  if (written != csfrOK) return;
  TChecksumFileEntries again;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  Require(AParse(std::span(bytes, text.size()), again) == csfrOK, "a written list is not accepted");
  Require(static_cast<int>(again.size()) == list.Count(), "a written list lost entries");
  std::size_t i = 0;
  for (const TNxFileHashInfo* r : list) {
    const TChecksumFileEntry& e = again[i++];
    Require(e.Name == r->FileName(), "a name changed");
    Require(e.Offset == r->Offset() && e.BlockSize == r->BlockSize(), "a block changed");
    Require(static_cast<int>(e.Digests.size()) == r->ComparisonDigests()->Count(), "digests were lost");
    for (const INxDigest& d : e.Digests)
      Require(d->SameDigestInterfaced(r->GetComparisonDigest(d->Algorithm())), "a digest changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::span<const std::uint8_t> bytes(AData, ASize);
  TChecksumFileEntries entries;

  // The default algorithm of sum lists comes from the input, so every length is tried.
  const TNxHash hash = HashAt(ASize == 0 ? 0 : AData[ASize - 1] % HashCount);
  CheckEntries(ParseSumList(bytes, hash, entries), entries, true);
  if (!entries.empty()) {
    // The plain layout names the algorithm of every line that is not the list's own.
    CheckRoundTrip(
        entries,
        [hash](std::string& AOut, std::string_view ABase, const TNxFileHashList& AList, TListPathStyle AStyle) {
          return WriteSumList(AOut, ABase, AList, hash, sllPlain, AStyle, "now");
        },
        [hash](std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) {
          return ParseSumList(ABytes, hash, AEntries);
        },
        false);
  }
  CheckEntries(ParseSFVList(bytes, entries), entries, true);
  if (!entries.empty()) CheckRoundTrip(entries, WriteSFVList, ParseSFVList, false);

  // Base64 values of any length are kept as FCIV has them.
  CheckEntries(ParseFCIVList(bytes, entries), entries, false);
  if (!entries.empty()) CheckRoundTrip(entries, WriteFCIVList, ParseFCIVList, false);
  CheckEntries(ParseQVDList(bytes, entries), entries, true);
  if (!entries.empty()) CheckRoundTrip(entries, WriteQVDList, ParseQVDList, true);
  IsFCIVDocument(bytes);
  return 0;
}
