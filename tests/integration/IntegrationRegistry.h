#pragma once
// What the shell integration may touch in the registry, in both roots and views, and the
// fixture of its tests, which sandboxes all of it.

#include <vector>

#include "win32/RegistrySandbox.h"

std::vector<TWatched> ShellIntegrationEntries();

class RegistryTest : public ::testing::Test {
 protected:
  TRegistrySandbox FSandbox{ShellIntegrationEntries()};
};
