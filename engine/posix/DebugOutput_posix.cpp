/*
 * Debug lines are dropped here; nothing is written anywhere.
 */
#include "NxLib.DebugOutput.h"

// Ignores its text and returns at once.
void OutputDebugLine(std::string_view) {}
