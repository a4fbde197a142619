// The folder text of the portable set-up window.

#include <gtest/gtest.h>

#include "uPortableSetup.h"

namespace {

// A profile under C:\Users\Ann, as the system writes it with a reference.
std::string WithReferences(const std::string& APath) {
  const std::string profile = "C:\\Users\\Ann";
  if (APath.size() >= profile.size() && APath.compare(0, profile.size(), profile) == 0)
    return "%USERPROFILE%" + APath.substr(profile.size());
  return APath;
}

TEST(PortableSetup, BrowsedFolderText) {
  const std::string program = "C:\\Users\\Ann\\Apps\\Quorvex\\";
  const struct {
    const char* Folder;
    const char* Text;
  } cases[] = {
      // Directly in the program's folder: its name alone.
      {"C:\\Users\\Ann\\Apps\\Quorvex\\Data", "Data"},
      {"c:\\users\\ann\\apps\\QUORVEX\\Data", "Data"},
      {"C:\\Users\\Ann\\Apps\\Quorvex", "."},
      // Deeper, or elsewhere in the profile: the reference form.
      {"C:\\Users\\Ann\\Apps\\Quorvex\\Data\\Settings", "%USERPROFILE%\\Apps\\Quorvex\\Data\\Settings"},
      {"C:\\Users\\Ann\\Portable Data", "%USERPROFILE%\\Portable Data"},
      // No reference applies: relative when on the same drive, else as chosen.
      {"C:\\Data", "..\\..\\..\\..\\Data"},
      {"D:\\Data", "D:\\Data"},
      {"\\\\server\\share\\Data", "\\\\server\\share\\Data"},
  };
  for (const auto& c : cases) EXPECT_EQ(PortableFolderText(c.Folder, program, WithReferences), c.Text) << c.Folder;
  EXPECT_EQ(RelativeWindowsPath("E:\\PortableApps\\Data", "E:\\PortableApps\\Quorvex\\App\\"), "..\\..\\Data");
}

}  // namespace
