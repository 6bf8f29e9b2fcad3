// The vocabulary of the markup: every built-in command and its handler.
#pragma once

#include <cstddef>
#include <string_view>

#include "reader/handler.h"

struct Converter;

// The built-in commands in their stored order, ended by a row whose name is null.
extern const CommandEntry CommandTable[];
// The number of built-in commands: the rows before the null one.
extern const std::size_t kCommandCount;

// The entry of a built-in or user-defined command, or null.
const CommandEntry* lookup_command(const Converter& cv, std::string_view name);
// The name of the first built-in command with that handler, else "NO_NAME!".
const char* command_name_of(Handler handler);
