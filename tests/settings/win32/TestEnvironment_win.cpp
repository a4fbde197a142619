/*
 * Sets an environment variable, or removes it when the value is empty.
 */
#include <windows.h>

#include "SettingsSandbox.h"
#include "uWideText.h"

void SetTestEnvironment(const std::string& AName, const std::string& AValue) {
  SetEnvironmentVariableW(Utf8ToWide(AName).c_str(), AValue.empty() ? nullptr : Utf8ToWide(AValue).c_str());
}
