/*
 * Every path is returned exactly as given, with no name translation.
 */
#include "uUniversalName.h"

std::string UniversalPathName(const std::string& APath) { return APath; }
