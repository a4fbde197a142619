/*
 * Hands the arguments after the program name to RunCli and returns its status.
 */
#include "CliPlatform.h"

int main(int argc, char** argv) { return RunCli(std::vector<std::string>(argv + 1, argv + argc)); }
