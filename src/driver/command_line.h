// The command line: options into settings, then every file in turn.
#pragma once

#include <string>

struct Converter;

// Runs the program as main would, returning its exit status.
int run_program(Converter& cv, int argc, char** argv);
// The program's name from its path: after the last "/", cut at the last ".".
std::string base_name_of(const std::string& path);
void print_version(Converter& cv);
// The usage text, with the current settings filled in.
std::string usage_text(const Converter& cv);
// The usage text with the lines of the options it leaves out, for --help.
std::string help_text(const Converter& cv);
