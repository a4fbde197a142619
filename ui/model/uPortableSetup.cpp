/*
 * Turns a chosen folder into the text the portable set-up shows. Parts splits a path into names,
 * RelativeWindowsPath counts their common leading names ignoring case, and PortableFolderText
 * picks between the relative text and the caller's reference form.
 */
#include "uPortableSetup.h"

#include <vector>

#include "uText.h"

namespace {

// Empty names from doubled, leading or trailing separators are dropped, so "C:\\a\" gives {"C:",
// "a"}.
std::vector<std::string> Parts(const std::string& APath) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : APath) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::string RelativeWindowsPath(const std::string& AFolder, const std::string& ABase) {
  const std::vector<std::string> folder = Parts(AFolder), base = Parts(ABase);
  std::size_t common = 0;
  while (common < folder.size() && common < base.size() && SameTextAscii(folder[common], base[common])) ++common;
  // No common first name, such as another drive, means no relative form.
  if (common == 0) return AFolder;
  std::string relative;
  // Folder "C:\P\data" against base "C:\P\bin": two names are common, one "..\" is added, then
  // "data", giving "..\data".
  for (std::size_t i = common; i < base.size(); ++i) relative += "..\\";
  for (std::size_t i = common; i < folder.size(); ++i) relative += folder[i] + (i + 1 < folder.size() ? "\\" : "");
  if (relative.empty()) return ".";
  if (relative.ends_with('\\')) relative.pop_back();
  return relative;
}

std::string PortableFolderText(const std::string& AFolder, const std::string& AProgramFolder,
                               const std::function<std::string(const std::string&)>& AWithReferences) {
  const std::string relative = RelativeWindowsPath(AFolder, AProgramFolder);
  // A text without any separator, such as "data" or ".", is shown as it is.
  if (relative.find_first_of("\\/") == std::string::npos) return relative;
  const std::string referenced = AWithReferences ? AWithReferences(AFolder) : AFolder;
  // An unchanged reference form means no known prefix applied.
  return referenced != AFolder ? referenced : relative;
}
