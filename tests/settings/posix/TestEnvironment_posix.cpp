/*
 * Sets an environment variable for tests, or removes it when the value is empty.
 */
#include <cstdlib>

#include "SettingsSandbox.h"

void SetTestEnvironment(const std::string& AName, const std::string& AValue) {
  if (AValue.empty())
    unsetenv(AName.c_str());
  else
    setenv(AName.c_str(), AValue.c_str(), 1);
}
