// The vocabulary of the markup: every built-in command and its handler.
#pragma once

#include <cstddef>
#include <string_view>

#include "reader/handler.h"

struct Converter;

inline constexpr std::size_t kCommandCount = 206;

// The built-in commands in their stored order, ended by a row whose name is null.
extern const CommandEntry CommandTable[kCommandCount + 1];

// The entry of a built-in or user-defined command, or null.
const CommandEntry* lookup_command(const Converter& cv, std::string_view name);
// The name of the first built-in command with that handler, else "NO_NAME!".
const char* command_name_of(Handler handler);

// Rows whose subsystem is still to be written point at a placeholder that does
// nothing; one instance per handler they will get, so that rows sharing a
// handler keep sharing it.
template <int Group>
void unbuilt_handler(Converter&, HandlerPhase, Pos, Pos) {}
bool is_unbuilt_handler(Handler handler);
