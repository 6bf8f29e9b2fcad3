// Handlers of the line commands that change the layout.
#pragma once

#include <string>

#include "output/inline_commands.h"

void noindent_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void setfilename_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void skip_line_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);  // @c @comment @headings @need ...
void br_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void sp_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void center_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void exdent_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void bye_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void paragraphindent_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);

// The first-line indentation: "asis", "none" or a number. 0 on success, -1 on failure.
int apply_paragraph_indent(Converter& cv, const std::string& text);
// The effect of @noindent on the next paragraph.
void suppress_next_indent(Converter& cv);
