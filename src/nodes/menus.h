// Menus: each "* " line of a @menu block is recorded as a reference and
// written as a jump hotspot (read_menu_entry_node and write_menu_entry, which
// the reader calls, are declared in references.h).
#pragma once

#include <string>

#include "output/inline_commands.h"

// Cuts the node name of a menu entry off the description that follows it.
void isolate_nodename(std::string& text);

void menu_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
