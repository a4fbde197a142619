/*
 * Packs and unpacks the command line one instance hands to another, and rewrites the sender's path
 * arguments so they mean the same thing in the receiver.
 */
#include "uHandOver.h"

#include "NxLib.CommandLine.h"
#include "NxLib.Unicode.h"

std::vector<std::uint8_t> EncodeHandOverData(std::string_view ACmdLine) {
  std::vector<std::uint8_t> data = EncodeText(ACmdLine, teUTF16LE);
  // The two zero bytes form the single UTF-16 NUL code unit that the decoder looks for.
  data.push_back(0);
  data.push_back(0);
  return data;
}

THandOverResult DecodeHandOverData(const void* AData, std::size_t ASize, std::string& ACmdLine) {
  if (!AData || ASize < 2 || ASize % 2 != 0) return horRefused;
  const auto* bytes = static_cast<const std::uint8_t*>(AData);
  std::size_t end = 0;
  while (end < ASize && (bytes[end] != 0 || bytes[end + 1] != 0)) end += 2;
  if (end == ASize) return horRefused;
  if (end == 0) return horEmpty;
  ACmdLine = DecodeText(std::span<const std::uint8_t>(bytes, end), teUTF16LE);
  return horText;
}

std::string MakeHandOverCommandLine(std::string_view ACmdLine, std::string_view AWorkingFolder,
                                    const TNxExpandFunction& AExpand, TNxPathStyle AStyle) {
  std::vector<std::string> tokens = SplitCommandLine(ACmdLine);
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    // Token 0, the program, is left as it is.
    if (tokens[i].empty() || tokens[i][0] == '/') continue;
    tokens[i] = CombinePathName(AWorkingFolder, AExpand(tokens[i]), AStyle);
  }
  return JoinCommandLine(tokens);
}
