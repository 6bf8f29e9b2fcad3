// Cross references: @xref, @ref, @pxref and @folioref.
#pragma once

#include <string>
#include <string_view>

#include "output/inline_commands.h"

// One comma-separated argument of a cross reference, blanks collapsed.
std::string read_reference_argument(Converter& cv);
// The same as a view: into the source when there was nothing to collapse,
// else into storage, which holds the collapsed argument.
std::string_view read_reference_argument_view(Converter& cv, std::string& storage);

// What a node name asks of the jump line made from it: reading as markup (a
// byte of a command, a brace, a comma or a newline), collapsing its blanks
// first, or neither, its text then reading as typed or not.
enum class JumpNameShape { kMarkup, kToCollapse, kCollapsed, kTyped };
// jump_name_shape takes sixteen bytes at a time where it can;
// jump_name_shape_bytewise takes one at a time, as the other must equal.
JumpNameShape jump_name_shape(std::string_view name);
JumpNameShape jump_name_shape_bytewise(std::string_view name);

// The markup of a jump to a node, on a line of its own: "@xref{NAME}." and a
// newline. A node name is normalised: read again as markup, an "@" in it would
// start a command and a brace would be misplaced. The jump's node argument is
// taken as written, so only the label shown needs them quoted.
std::string jump_markup(const std::string& node_name);
// Does what reading jump_markup(node_name) at the current point does, without
// making the text where the name lets the steps be taken directly.
void write_jump_line(Converter& cv, const std::string& node_name);

void xref_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);  // @xref and @ref
void pxref_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void folioref_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
