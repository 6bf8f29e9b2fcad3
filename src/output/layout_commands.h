// Handlers of the line commands that change the layout.
#pragma once

#include <string>

#include "output/inline_commands.h"

TOPICSMITH_HANDLER(noindent_handler);
TOPICSMITH_HANDLER(setfilename_handler);
TOPICSMITH_HANDLER(skip_line_handler);  // @c @comment @headings @need ...
TOPICSMITH_HANDLER(br_handler);
TOPICSMITH_HANDLER(sp_handler);
TOPICSMITH_HANDLER(center_handler);
TOPICSMITH_HANDLER(exdent_handler);
TOPICSMITH_HANDLER(bye_handler);
TOPICSMITH_HANDLER(paragraphindent_handler);

// The first-line indentation: "asis", "none" or a number. 0 on success, -1 on failure.
int apply_paragraph_indent(Converter& cv, const std::string& text);
// The effect of @noindent on the next paragraph.
void suppress_next_indent(Converter& cv);
