// The commands of kelvra-cli, callable in-process: argument parsing, exit codes and output.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

enum class CliExit : int {
    Success = 0,
    BadFile = 1, // a file could not be read, is not a valid model, or could not be written
    Usage = 2,   // unknown command, missing or extra arguments
};

// Runs one command line (without the program name); results go to out, messages to err.
// Returns the process exit code (a CliExit value).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The text printed by --help.
std::string CliUsage();
