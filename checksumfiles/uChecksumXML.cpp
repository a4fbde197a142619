/*
 * Reads and writes two XML list formats with pugixml: QVD lists, which hold File elements with
 * Digest children in upper-case hex, and FCIV lists, which hold FILE_ENTRY elements with name, MD5
 * and SHA1 in Base64. Both parsers load through Parse, keep only entries with a readable digest,
 * and return through Finish, which empties the entries on any result but csfrOK. WriteQVDList
 * streams files in slices into a frame printed from the document itself. WriteFCIVList builds the
 * whole tree and saves it once. IsFCIVDocument decides from the first element's name even when the
 * rest does not parse.
 */
#include "uChecksumXML.h"

#include <pugixml.hpp>

#include "uChecksumListText.h"
#include "uText.h"

namespace {

// Appends pugixml output to a string it only refers to, so that string must outlive the writer.
class TStringWriter final : public pugi::xml_writer {
 public:
  explicit TStringWriter(std::string& AOut) : FOut(AOut) {}
  void write(const void* AData, std::size_t ASize) override { FOut.append(static_cast<const char*>(AData), ASize); }

 private:
  std::string& FOut;
};

// Line ends inside text are kept as they are: the writer cannot escape a CR in element
// text, and a name must come back exactly as it was written.
bool Parse(pugi::xml_document& ADocument, std::span<const std::uint8_t> ABytes) {
  // Without parse_eol, a CR LF inside a name stays two characters instead of becoming LF.
  return ADocument.load_buffer(ABytes.data(), ABytes.size(), pugi::parse_default & ~pugi::parse_eol,
                               pugi::encoding_auto);
}

bool IsNamed(const pugi::xml_node& ANode, std::string_view AName) {
  // Element names match without regard to ASCII case. Text, comment and other nodes never match.
  return ANode.type() == pugi::node_element && SameTextAscii(ANode.name(), AName);
}

// The text of an element that holds nothing but text; empty for any other.
std::string ElementText(const pugi::xml_node& ANode) {
  std::string text;
  for (const pugi::xml_node& child : ANode.children()) {
    // Any child element makes the whole text empty. Several text and CDATA pieces are joined.
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return {};
    text += child.value();
  }
  return text;
}

// Offsets and block sizes: decimal; anything else, a negative value included, is 0.
std::int64_t ReadCount(const pugi::xml_attribute& AAttribute) {
  std::string_view text = TrimControlAndSpace(AAttribute.value());
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return 0;
  std::int64_t value = 0;
  for (const char c : text) {
    // The check keeps value * 10 + digit within INT64_MAX before computing it. "+12" gives 12,
    // while "-5" stops at '-' and gives 0.
    if (c < '0' || c > '9' || value > (INT64_MAX - (c - '0')) / 10) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

TChecksumFileResult Finish(TChecksumFileResult AResult, TChecksumFileEntries& AEntries) {
  if (AResult != csfrOK) AEntries.clear();
  return AResult;
}

TChecksumFileResult Save(const pugi::xml_document& ADocument, std::string& AOut) {
  TStringWriter writer(AOut);
  // Saving cannot fail here, so it always reports csfrOK.
  ADocument.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return csfrOK;
}

TChecksumFileResult Failed(std::string& AOut, TChecksumFileResult AResult) {
  AOut.clear();
  return AResult;
}

bool AddDeclaration(pugi::xml_document& ADocument) {
  pugi::xml_node declaration = ADocument.append_child(pugi::node_declaration);
  return declaration && declaration.append_attribute("version").set_value("1.0") &&
         declaration.append_attribute("encoding").set_value("utf-8");
}

}  // namespace

TChecksumFileResult ParseQVDList(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) {
  AEntries.clear();
  if (ABytes.empty()) return csfrBadParameters;
  pugi::xml_document document;
  if (!Parse(document, ABytes)) return csfrUnrecognizedFormat;
  const pugi::xml_node root = document.document_element();
  // The root name is compared exactly, unlike child names, which IsNamed compares without case.
  if (std::string_view(root.name()) != "QuorvexDB") return csfrUnrecognizedFormat;

  // Only the first Group is read. Without one, child() yields an empty node and the result is
  // csfrFileEmpty.
  for (const pugi::xml_node& file : root.child("Group").children()) {
    if (!IsNamed(file, "File")) continue;
    const pugi::xml_attribute name = file.attribute("name");
    // A File with no children cannot hold a Digest, so it is skipped along with nameless ones.
    if (!name || !file.first_child() || *name.value() == '\0') continue;
    TChecksumFileEntry entry;
    entry.Name = WindowsListName(name.value());
    entry.Offset = ReadCount(file.attribute("offset"));
    entry.BlockSize = ReadCount(file.attribute("blocksize"));
    for (const pugi::xml_node& digest : file.children()) {
      TNxHash hash;
      if (!IsNamed(digest, "Digest") || !HashFromKey(digest.attribute("hash").value(), hash)) continue;
      // Asked for even when the stored text is unreadable: calculating shows the value.
      entry.RequestHashes.Include(hash);
      entry.AddDigest(hash, TrimControlAndSpace(ElementText(digest)), dotHexUpperCase);
    }
    // An entry whose digests all failed to read is dropped, along with the hashes it asked for.
    if (!entry.Digests.empty()) AEntries.push_back(std::move(entry));
  }
  return Finish(AEntries.empty() ? csfrFileEmpty : csfrOK, AEntries);
}

TChecksumFileResult ParseFCIVList(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) {
  AEntries.clear();
  if (ABytes.empty()) return csfrBadParameters;
  pugi::xml_document document;
  if (!Parse(document, ABytes)) return csfrUnrecognizedFormat;
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "FCIV") return csfrUnrecognizedFormat;

  for (const pugi::xml_node& item : root.children()) {
    if (!IsNamed(item, "FILE_ENTRY")) continue;
    const std::string name = ElementText(item.child("name"));
    if (name.empty()) continue;
    TChecksumFileEntry entry;
    entry.Name = WindowsListName(name);
    for (const TNxHash hash : {hshMd5, hshSha1}) {
      // The element is looked up by the upper-cased hash key, and pugixml's child() compares names
      // with case.
      const std::string value = ElementText(item.child(UpperCaseAscii(HashKey(hash)).c_str()));
      if (value.empty()) continue;
      entry.RequestHashes.Include(hash);
      entry.AddDigest(hash, TrimControlAndSpace(value), dotBase64);
    }
    if (!entry.Digests.empty()) AEntries.push_back(std::move(entry));
  }
  return Finish(AEntries.empty() ? csfrFileEmpty : csfrOK, AEntries);
}

TChecksumFileResult WriteQVDList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TListPathStyle AStyle) {
  AOut.clear();
  // An empty input list is refused before any document is built.
  if (AFileList.Count() == 0) return csfrBadParameters;
  pugi::xml_document document;
  if (!AddDeclaration(document)) return csfrInternalError;
  pugi::xml_node root = document.append_child("QuorvexDB");
  if (!root || !root.append_attribute("version").set_value("1.0")) return csfrInternalError;
  pugi::xml_node group = root.append_child("Group");
  if (!group) return csfrInternalError;

  // The files are printed a slice at a time between the halves of the document's frame,
  // as the whole document would print them: a million records never stand as one tree.
  constexpr int SliceFiles = 1024;
  // This empty File is printed as "<File />". Its line splits the printed frame into the head
  // before it and the tail after it.
  const pugi::xml_node mark = group.append_child("File");
  if (!mark) return csfrInternalError;
  std::string frame;
  Save(document, frame);
  const std::size_t markAt = frame.find("<File />");
  // Both offsets point past a line break, so the head ends with one and the tail starts on a fresh
  // line.
  const std::size_t lineStart = frame.rfind('\n', markAt) + 1, lineEnd = frame.find('\n', markAt) + 1;
  AOut.assign(frame, 0, lineStart);
  TStringWriter writer(AOut);
  pugi::xml_document slice;
  int files = 0, written = 0;
  const auto print = [&] {
    for (const pugi::xml_node& file : slice.children())
      file.print(writer, "  ", pugi::format_indent, pugi::encoding_utf8, 2);
    // Resetting frees the printed slice, so only up to SliceFiles records are held as nodes at
    // once.
    slice.reset();
    written += files;
    files = 0;
  };
  for (const TNxFileHashInfo* record : AFileList) {
    // Block records are written here too, with their offset and blocksize attributes.
    if (!IsListedRecord(*record)) continue;
    pugi::xml_node file = slice.append_child("File");
    if (!file) return Failed(AOut, csfrInternalError);
    const std::string name = RelativeListName(record->FileName(), ABasePath, AStyle);
    // Failed clears AOut, which may already hold the head and earlier slices.
    if (!FitsWindowsList(name)) return Failed(AOut, csfrNameNotWritable);
    bool ok = file.append_attribute("name").set_value(name.c_str());
    if (record->Offset() > 0) ok = ok && file.append_attribute("offset").set_value(record->Offset());
    if (record->BlockSize() > 0) ok = ok && file.append_attribute("blocksize").set_value(record->BlockSize());
    if (record->FileSize() > 0) ok = ok && file.append_attribute("size").set_value(record->FileSize());
    for (int i = 0; i < HashCount && ok; ++i) {
      const INxDigest digest = RecordDigest(*record, HashAt(i));
      if (!digest) continue;
      pugi::xml_node element = file.append_child("Digest");
      ok = element && element.append_attribute("hash").set_value(std::string(HashKey(HashAt(i))).c_str()) &&
           element.text().set(digest->AsString(dotHexUpperCase).c_str());
    }
    if (!ok) return Failed(AOut, csfrInternalError);
    // With 2500 files, two full slices print here and the last 452 print after the loop.
    if (++files == SliceFiles) print();
  }
  print();
  if (written == 0) {
    // Nothing listed: the group prints empty, as a document without files does.
    group.remove_child(mark);
    AOut.clear();
    return Save(document, AOut);
  }
  // The tail closes the Group and root elements.
  AOut.append(frame, lineEnd);
  return csfrOK;
}

TChecksumFileResult WriteFCIVList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                  TListPathStyle AStyle) {
  AOut.clear();
  if (AFileList.Count() == 0) return csfrBadParameters;
  pugi::xml_document document;
  if (!AddDeclaration(document)) return csfrInternalError;
  pugi::xml_node root = document.append_child("FCIV");
  if (!root) return csfrInternalError;

  for (const TNxFileHashInfo* record : AFileList) {
    // Block records are left out, as are records with neither MD5 nor SHA-1 on the next lines.
    if (!IsListedRecord(*record) || IsBlockRecord(*record)) continue;
    const INxDigest md5 = RecordDigest(*record, hshMd5);
    const INxDigest sha1 = RecordDigest(*record, hshSha1);
    if (!md5 && !sha1) continue;
    pugi::xml_node entry = root.append_child("FILE_ENTRY");
    if (!entry) return csfrInternalError;
    const std::string name = RelativeListName(record->FileName(), ABasePath, AStyle);
    // AOut is still empty on these early returns, because nothing is saved until the end.
    if (!FitsWindowsList(name)) return csfrNameNotWritable;
    bool ok = entry.append_child("name").text().set(name.c_str());
    if (md5) ok = ok && entry.append_child("MD5").text().set(md5->AsString(dotBase64).c_str());
    if (sha1) ok = ok && entry.append_child("SHA1").text().set(sha1->AsString(dotBase64).c_str());
    if (!ok) return csfrInternalError;
  }
  return Save(document, AOut);
}

bool IsFCIVDocument(std::span<const std::uint8_t> ABytes) {
  if (ABytes.empty()) return false;
  pugi::xml_document document;
  // As a streaming reader, the first element decides: what was parsed before an error
  // stays in the document, so errors after its name do not count.
  const pugi::xml_parse_result result = document.load_buffer(
      ABytes.data(), ABytes.size(), pugi::parse_default & ~pugi::parse_eol, pugi::encoding_auto);
  // Only the first element counts: the loop returns on it.
  for (const pugi::xml_node& node : document.children()) {
    if (node.type() != pugi::node_element) continue;
    std::string_view name = node.name();
    // A name that runs to the end of the bytes may be cut short ("<FCIV" of "<FCIVX");
    // an error at the end of the bytes is placed on their last one.
    const std::ptrdiff_t nameEnd = node.offset_debug() + static_cast<std::ptrdiff_t>(name.size());
    // A failed parse whose error lies before the name's end may have cut the name short, so the
    // bytes are refused. A negative offset means the position is unknown.
    if (!result && (node.offset_debug() < 0 || result.offset < nameEnd)) return false;
    const std::size_t colon = name.find(':');
    // A namespace prefix is dropped, so "x:FCIV" is accepted, and any ASCII case matches.
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return SameTextAscii(name, "FCIV");
  }
  return false;
}
