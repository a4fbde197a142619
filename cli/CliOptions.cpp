/*
 * Parses the command line into TCliOptions: the first argument picks the command, and each later
 * argument is either an operand or an option that only some commands accept, its value taken after
 * "=" or from the next argument. Algorithm lists, byte counts, output types and encodings are
 * checked by their own parsers, each setting an error text when it fails. Checks that involve
 * several options run after the loop, so the order of options on the line does not matter to them.
 * The synopsis and usage texts are plain constants for printing.
 */
#include "CliOptions.h"

#include <cerrno>
#include <cstdlib>

#include "uText.h"

// One line for each form of each command.
const char* const CliSynopsis =
    "usage:\n"
    "  quorvex-cli hash [-a ALGS] [-r [--follow]] [-f FORMAT] [-o FILE] [--offset N --length N] [--output-type T] [--json] PATH...\n"
    "  quorvex-cli hash --update LIST [-r [--follow]] PATH...\n"
    "  quorvex-cli verify [--audit [--follow]] [--ignore-missing] [--quiet] [--status] [--strict] [--warn] [--format F] [--base DIR]\n"
    "                     [--json [--output-type T]] LIST...\n"
    "  quorvex-cli text [-a ALGS] [-e ENCODING] [--output-type T] TEXT|-\n"
    "  quorvex-cli --help | --version\n";

const char* const CliUsage =
    "hash     prints the digests of files, and of the files in folders\n"
    "  -a, --algorithms ALGS  comma-separated algorithms, or \"all\" (default sha256): crc32, md5,\n"
    "                         ripemd160 (rmd160), sha1, sha224, sha256, sha384, sha512, sha512-224,\n"
    "                         sha512-256 (also written sha-256, sha512/224, ...)\n"
    "                         e.g. quorvex-cli hash -a md5,sha1 disk.img\n"
    "  -r, --recursive        include the files of sub-folders, hidden ones too; a link to a file\n"
    "                         is hashed under its own name; a folder that cannot be read is said\n"
    "                         (exit status 1) and the walk goes on\n"
    "                         e.g. quorvex-cli hash -r photos\n"
    "  --follow               also enter folders behind links; a link back into a folder above it\n"
    "                         (a loop) is said once and not followed\n"
    "                         e.g. quorvex-cli hash -r --follow /srv/mirror\n"
    "  -o, --output FILE      save a checksum list instead of printing\n"
    "                         e.g. quorvex-cli hash -r -o SHA256SUMS.sha256 .\n"
    "  -f, --format FORMAT    the list format of -o (qvd, fciv, sfv, md5, md5_unix, md5_bsd, ...,\n"
    "                         sha512_bsd); default: the one FILE's extension names (on Linux a sum\n"
    "                         list named by its extension, such as list.sha256, gets the layout\n"
    "                         sha256sum -c reads; -f sha256 gives the plain one)\n"
    "                         e.g. quorvex-cli hash -f sfv -o album.sfv *.flac\n"
    "  --offset N             hash a block starting at byte N ...\n"
    "  --length N             ... of N bytes (without it: to the end of the file)\n"
    "                         e.g. quorvex-cli hash --offset 512 --length 4096 disk.img\n"
    "  --output-type T        hex (default), HEX, base32 or base64\n"
    "                         e.g. quorvex-cli hash --output-type base64 file\n"
    "  --json                 one JSON object per line instead: {\"name\", \"size\", \"digests\":\n"
    "                         {\"sha256\": ...}} (\"error\" for a file that failed), then\n"
    "                         {\"summary\": {\"hashed\", \"failed\"}}; a name that is not UTF-8 also\n"
    "                         comes as \"name_base64\", its exact bytes\n"
    "                         e.g. quorvex-cli hash --json -r photos > photos.jsonl\n"
    "  --update LIST          add the files under PATH that LIST does not name yet to LIST, in its\n"
    "                         format, algorithm, line ends and encoding; its lines stay as they\n"
    "                         are, and without a new file it is not written at all\n"
    "                         e.g. quorvex-cli hash --update SHA256SUMS -r .\n"
    "  One algorithm prints \"<digest>  <name>\" (what sha256sum -c reads); several print\n"
    "  \"<ALG> (<name>) = <digest>\" for each.\n"
    "\n"
    "verify   checks the files checksum lists name, with the algorithms they hold, and prints\n"
    "         \"<name>: OK\", \"<name>: FAILED\" or \"<name>: FAILED open or read\" (missing or\n"
    "         unreadable) as sha256sum -c does, and the counts on standard error\n"
    "  --audit                also look through the list's folder (or --base): a file the list\n"
    "                         does not name is \"<name>: NEW\", a missing listed file whose digests\n"
    "                         another file has is \"MOVED: <old> -> <new>\"; anything new, moved,\n"
    "                         missing or failed makes the exit status 1 (--follow as for hash)\n"
    "                         e.g. quorvex-cli verify --audit backup/SHA256SUMS\n"
    "  --ignore-missing       a missing file is neither printed nor fails the run (but a list of\n"
    "                         which no file was verified does)\n"
    "                         e.g. quorvex-cli verify --ignore-missing SHA256SUMS\n"
    "  --quiet                print no OK lines\n"
    "                         e.g. quorvex-cli verify --quiet MD5SUMS\n"
    "  --status               print nothing; the exit status tells\n"
    "                         e.g. quorvex-cli verify --status list.sha256 && echo intact\n"
    "  --strict               improperly formatted lines of a sum list fail the run\n"
    "                         e.g. quorvex-cli verify --strict SHA256SUMS\n"
    "  --warn                 name each improperly formatted line\n"
    "                         e.g. quorvex-cli verify --warn CHECKSUM\n"
    "  --base DIR             resolve relative names against DIR instead of the list's folder\n"
    "                         e.g. quorvex-cli verify --base / /var/lib/dpkg/info/coreutils.md5sums\n"
    "  -f, --format FORMAT    read every list in this format (the keys of hash -f); without it\n"
    "                         the extension names the format, else the content tells\n"
    "                         e.g. quorvex-cli verify -f sha256_bsd CHECKSUM\n"
    "  --json                 one JSON object per file instead: \"name\", \"size\", \"digests\" (as\n"
    "                         computed, in the --output-type), \"expected\", \"state\" (OK, FAILED,\n"
    "                         MISSING, UNREADABLE, NEW, MOVED with \"from\"), then {\"summary\": ...}\n"
    "                         e.g. quorvex-cli verify --json --output-type base64 SHA256SUMS\n"
    "  Sum lists are read as sha256sum -c reads them, names byte for byte: GNU and BSD lines may\n"
    "  mix; lines that are not checksum lines are skipped and counted.\n"
    "\n"
    "text     prints the digests of TEXT, or of standard input with -\n"
    "  -a, --algorithms ALGS  as for hash; e.g. quorvex-cli text -a md5 abc\n"
    "  -e, --encoding E       utf8 (default), utf16le, utf16be, utf32le, utf32be, ansi\n"
    "                         e.g. echo -n abc | quorvex-cli text -e utf16le -\n"
    "  --output-type T        as for hash; e.g. quorvex-cli text --output-type HEX abc\n"
    "\n"
    "hash and verify show the whole run's progress on standard error when it is a terminal\n"
    "(files done of the total, bytes, rate, time left), from half a second on:\n"
    "  --progress             show it anyway (a line a second when standard error is no terminal)\n"
    "                         e.g. quorvex-cli hash --progress -r big 2> progress.log\n"
    "  --no-progress          never show it\n"
    "                         e.g. quorvex-cli verify --no-progress SHA256SUMS\n"
    "\n"
    "--help, --version        this text; the version (e.g. quorvex-cli --version)\n"
    "Exit status: 0 when everything matched; 1 when anything failed, was missing, unreadable,\n"
    "new or moved; 2 for a usage error or a list that cannot be read.\n";

// Fills AHashes with the algorithms of a comma-separated list; on an unknown name it fails with
// AError set, leaving AHashes holding whatever was included before that name.
bool ParseAlgorithmList(const std::string& AText, TNxHashes& AHashes, std::string& AError) {
  // Starts empty, so the result holds only this text's algorithms, not the caller's previous set.
  AHashes = {};
  // "all" in any ASCII case takes every algorithm; it is not combined with others, so "all,md5" is
  // looked up name by name.
  if (SameTextAscii(AText, "all")) {
    AHashes = TNxHashes::All();
    return true;
  }
  // With "md5,sha1": start 0 finds the comma at 3 and takes "md5", start 4; no comma is left, so
  // the end is 8 and "sha1" is taken; start 9 ends the loop. Using <= means an empty text, or one
  // ending in a comma, still looks up one empty name.
  for (std::size_t start = 0; start <= AText.size();) {
    // The last name has no comma after it: find returns npos, and clamping it to the size ends the
    // name at the end of the text.
    const std::size_t comma = std::min(AText.find(',', start), AText.size());
    const std::string name = AText.substr(start, comma - start);
    TNxHash hash;
    if (!HashFromName(name, hash)) {
      AError = "unknown algorithm \"" + name + "\"";
      return false;
    }
    AHashes.Include(hash);
    start = comma + 1;
  }
  return true;
}

namespace {

// Accepts only a plain, unsigned decimal count that fits a long long; anything else fails with an
// error naming the option.
bool ParseCount(const std::string& AOption, const std::string& AText, std::int64_t& AValue, std::string& AError) {
  char* end = nullptr;
  // strtoll sets errno only on failure, so it is cleared first, and ERANGE then comes from this
  // call alone.
  errno = 0;
  const long long v = std::strtoll(AText.c_str(), &end, 10);
  // "" fails as empty, "12k" because end stops at 'k', "99999999999999999999" through ERANGE, "-5"
  // as negative; the explicit sign checks also turn away "+5" and "-0", which strtoll reads as 5
  // and 0.
  if (AText.empty() || *end != '\0' || errno == ERANGE || v < 0 || AText[0] == '+' || AText[0] == '-') {
    AError = AOption + " needs a whole number of bytes, not \"" + AText + "\"";
    return false;
  }
  AValue = v;
  return true;
}

// Exact match, so "hex" and "HEX" choose lower- and upper-case digits and "Base64" is rejected.
bool ParseOutputType(const std::string& AText, TNxDigestOutputType& AType, std::string& AError) {
  struct TName {
    const char* name;
    TNxDigestOutputType type;
  };
  // Case matters for the two hexadecimal forms, so this is an exact match.
  for (const TName& n : {TName{"hex", dotHexLowerCase}, TName{"HEX", dotHexUpperCase}, TName{"base32", dotBase32},
                         TName{"base64", dotBase64}}) {
    if (AText == n.name) {
      AType = n.type;
      return true;
    }
  }
  AError = "unknown output type \"" + AText + "\" (hex, HEX, base32, base64)";
  return false;
}

// Unlike the output type, encoding names match in any ASCII case: "UTF16LE" works.
bool ParseEncoding(const std::string& AText, TTextEncoding& AEncoding, std::string& AError) {
  struct TName {
    const char* name;
    TTextEncoding encoding;
  };
  for (const TName& n : {TName{"utf8", teUTF8}, TName{"utf16le", teUTF16LE}, TName{"utf16be", teUTF16BE},
                         TName{"utf32le", teUTF32LE}, TName{"utf32be", teUTF32BE}, TName{"ansi", teANSI}}) {
    if (SameTextAscii(AText, n.name)) {
      AEncoding = n.encoding;
      return true;
    }
  }
  AError = "unknown encoding \"" + AText + "\" (utf8, utf16le, utf16be, utf32le, utf32be, ansi)";
  return false;
}

}  // namespace

// On success AOptions holds the command, its options and its operands; on failure AError tells why
// and AOptions may be partly filled.
bool ParseCliOptions(const std::vector<std::string>& AArgs, TCliOptions& AOptions, std::string& AError) {
  // Reset first, so nothing of an earlier parse survives into this one.
  AOptions = TCliOptions{};
  if (AArgs.empty()) {
    AError = "no command given";
    return false;
  }
  const std::string& command = AArgs[0];
  // Help is only recognised as the first argument, and it returns with every option at its
  // default; after a command "--help" is an unknown option.
  if (command == "--help" || command == "-h" || command == "help") return true;
  if (command == "--version") {
    AOptions.Command = TCliCommand::Version;
    return true;
  }
  if (command == "hash")
    AOptions.Command = TCliCommand::Hash;
  else if (command == "verify")
    AOptions.Command = TCliCommand::Verify;
  else if (command == "text")
    AOptions.Command = TCliCommand::Text;
  else {
    AError = "unknown command \"" + command + "\"";
    return false;
  }
  // Each option below is accepted only for the commands named in its condition, so "-r" given to
  // verify falls through to the unknown-option error.
  const bool hash = AOptions.Command == TCliCommand::Hash;
  const bool verify = AOptions.Command == TCliCommand::Verify;
  const bool text = AOptions.Command == TCliCommand::Text;

  // Set by "--": every later argument is an operand, even one starting with '-'.
  bool onlyOperands = false;
  bool haveOffset = false, haveLength = false;
  for (std::size_t i = 1; i < AArgs.size(); ++i) {
    // A copy, since a long option's "=value" is cut off below.
    std::string arg = AArgs[i];
    // "-" alone is an operand: standard input for text.
    if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
      AOptions.Operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyOperands = true;
      continue;
    }
    std::string inlineValue;
    bool hasInline = false;
    // Only long options take "=value": "--output=sums.txt" becomes "--output" with the value
    // "sums.txt", and "--output=" gives an empty value; "-o=x" stays whole and is reported as
    // unknown.
    if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
        hasInline = true;
      }
    }
    // Takes the inline value if there is one, else the next argument, advancing i so that the
    // value is not read again as an operand or option; "-o -x" therefore takes "-x" as the file
    // name.
    auto value = [&](std::string& AValue) {
      if (hasInline) {
        AValue = inlineValue;
        return true;
      }
      if (i + 1 >= AArgs.size()) {
        AError = arg + " needs a value";
        return false;
      }
      AValue = AArgs[++i];
      return true;
    };
    // Turns away an inline value on a switch, such as "--quiet=yes", and otherwise sets it.
    auto flag = [&](bool& AFlag) {
      if (hasInline) {
        AError = arg + " takes no value";
        return false;
      }
      AFlag = true;
      return true;
    };
    std::string v;
    bool ok;
    // HashesGiven is set before the value is parsed; the assignment yields true, so the chain goes
    // on. It tells the hash command whether -a was given, which decides whether a list format's
    // own algorithms are added to the chosen ones or replace the default.
    if ((hash || text) && (arg == "-a" || arg == "--algorithms"))
      ok = (AOptions.HashesGiven = true) && value(v) && ParseAlgorithmList(v, AOptions.Hashes, AError);
    else if ((hash || verify || text) && arg == "--output-type")
      ok = value(v) && ParseOutputType(v, AOptions.OutputType, AError);
    else if (hash && (arg == "-r" || arg == "--recursive"))
      ok = flag(AOptions.Recursive);
    else if ((hash || verify) && arg == "--follow")
      ok = flag(AOptions.Follow);
    else if (hash && (arg == "-o" || arg == "--output"))
      ok = value(AOptions.Output);
    else if (hash && arg == "--update")
      ok = value(AOptions.Update);
    else if ((hash || verify) && (arg == "-f" || arg == "--format"))
      ok = value(AOptions.Format);
    else if (hash && arg == "--offset")
      ok = (haveOffset = true) && value(v) && ParseCount(arg, v, AOptions.Offset, AError);
    else if (hash && arg == "--length")
      ok = (haveLength = true) && value(v) && ParseCount(arg, v, AOptions.Length, AError);
    else if (verify && arg == "--ignore-missing")
      ok = flag(AOptions.IgnoreMissing);
    else if (verify && arg == "--quiet")
      ok = flag(AOptions.Quiet);
    else if (verify && arg == "--status")
      ok = flag(AOptions.Status);
    else if (verify && arg == "--strict")
      ok = flag(AOptions.Strict);
    else if (verify && arg == "--warn")
      ok = flag(AOptions.Warn);
    else if (verify && arg == "--base")
      ok = value(AOptions.Base);
    else if (verify && arg == "--audit")
      ok = flag(AOptions.Audit);
    else if ((hash || verify) && arg == "--json")
      ok = flag(AOptions.Json);
    else if ((hash || verify) && (arg == "--progress" || arg == "--no-progress")) {
      // given only serves to turn away an inline value; Progress is set by whichever of --progress
      // and --no-progress comes last.
      bool given = false;
      ok = flag(given);
      AOptions.Progress = arg == "--progress" ? TCliProgressMode::On : TCliProgressMode::Off;
    }
    else if (text && (arg == "-e" || arg == "--encoding"))
      ok = value(v) && ParseEncoding(v, AOptions.Encoding, AError);
    else {
      AError = "unknown option \"" + arg + "\" for " + command;
      ok = false;
    }
    // The first failing option ends the parse, with AError as its check set it.
    if (!ok) return false;
  }
  // --length without --offset counts from the start of the file.
  if (haveLength && !haveOffset) AOptions.Offset = 0;
  // ParseCount accepts 0, so a zero length is turned away here: "--length 0" fails.
  if (haveLength && AOptions.Length == 0) {
    AError = "--length must be at least 1";
    return false;
  }
  // With --update the list fixes the format, the algorithm and the whole-file range, so any of
  // these options is an error; only the first clash, in this order, is named.
  if (hash && !AOptions.Update.empty()) {
    // The list decides: its format, its algorithm, whole files.
    const char* clash = !AOptions.Output.empty()  ? "-o"
                        : !AOptions.Format.empty() ? "-f"
                        : AOptions.HashesGiven     ? "-a"
                        : haveOffset || haveLength ? "--offset and --length"
                                                   : nullptr;
    if (clash) {
      AError = std::string("--update keeps the list's own format and algorithm and hashes whole files: ") + clash + " cannot be used with it";
      return false;
    }
  }
  // For hash, -f only names the format of a saved list, so it needs -o; verify's -f, which chooses
  // how lists are read, is not checked here.
  if (hash && !AOptions.Format.empty() && AOptions.Output.empty()) {
    AError = "-f names the format of a list: give the list with -o";
    return false;
  }
  // Checked after every option is read: "hash -r" or "verify --" with nothing after them fails
  // with the message for that command.
  if (AOptions.Operands.empty()) {
    AError = hash ? "no file or folder given" : verify ? "no list given" : "no text given";
    return false;
  }
  // text takes exactly one operand: unquoted "text hello world" fails instead of hashing only
  // "hello".
  if (text && AOptions.Operands.size() > 1) {
    AError = "text takes one argument; quote text with blanks";
    return false;
  }
  return true;
}
