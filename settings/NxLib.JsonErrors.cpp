/*
 * Builds the line and position prefix that syntax error messages start with.
 */
#include "NxLib.JsonErrors.h"

#include <cstdio>

std::string JsonErrorAt(int ALine, int APos, const std::string& AMessage) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "Error at line %d, Pos %d:", ALine, APos);
  return prefix + AMessage;
}
