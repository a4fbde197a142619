/*
 * Reads a known-answer file line by line into entries, each with the algorithm of its section, the
 * input built by the lines before its Out line, and the expected hex. A "[key]" line sets the
 * current algorithm. Text, In and Pattern each replace the pending input and set the repeat count
 * back to 1, and Repeat multiplies whatever input is pending. Out emits an entry without clearing
 * the pending input, so two Out lines in a row share one input. Each error is thrown as a
 * runtime_error naming file and line.
 */
#include "VectorFile.h"

#include <fstream>
#include <stdexcept>

namespace {

// Two hex digits make one byte, so an odd length is rejected before any parsing; "0aff" gives
// {0x0A, 0xFF}.
TNxBytes HexToBytes(const std::string& AHex, const std::string& AWhere) {
  if (AHex.size() % 2) throw std::runtime_error(AWhere + ": odd hexadecimal length");
  TNxBytes out;
  for (std::size_t i = 0; i < AHex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(AHex.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace

std::vector<TVectorEntry> LoadVectorFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + APath);
  std::vector<TVectorEntry> entries;
  TNxHash algo = hshCrc32;
  bool haveAlgo = false;
  std::string text;
  TNxBytes input;
  std::size_t repeat = 1;
  std::string line;
  // lineNo also counts blank and comment lines, so a reported location matches the line in the
  // file.
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    // Drops a carriage return so CRLF files parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = APath + ":" + std::to_string(lineNo);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      haveAlgo = HashFromKey(line.substr(1, line.size() - 2), algo);
      if (!haveAlgo) throw std::runtime_error(where + ": unknown algorithm " + line);
      continue;
    }
    // The key ends at " =" and the value starts three characters later, after " = "; a line "Text
    // =" with nothing after it gives an empty value, which is the empty input.
    const std::size_t eq = line.find(" =");
    if (eq == std::string::npos) throw std::runtime_error(where + ": expected 'Name = value'");
    const std::string key = line.substr(0, eq);
    const std::string value = line.size() > eq + 3 ? line.substr(eq + 3) : std::string();
    if (key == "Text") {
      input.assign(value.begin(), value.end());
      repeat = 1;
    } else if (key == "In") {
      input = HexToBytes(value, where);
      repeat = 1;
    } else if (key == "Pattern") {
      input.resize(std::stoul(value));
      for (std::size_t i = 0; i < input.size(); ++i) input[i] = PatternByte(i);
      repeat = 1;
    } else if (key == "Repeat") {
      repeat = std::stoul(value);
    } else if (key == "Out") {
      if (!haveAlgo) throw std::runtime_error(where + ": entry before any [algorithm]");
      TVectorEntry e{where, algo, {}, value};
      // The entry's input is the pending input written repeat times over: Text = a with Repeat = 3
      // gives "aaa".
      e.Input.reserve(input.size() * repeat);
      for (std::size_t r = 0; r < repeat; ++r) e.Input.insert(e.Input.end(), input.begin(), input.end());
      entries.push_back(std::move(e));
    } else {
      throw std::runtime_error(where + ": unknown field " + key);
    }
  }
  return entries;
}
