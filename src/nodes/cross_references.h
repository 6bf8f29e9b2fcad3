// Cross references: @xref, @ref, @pxref and @folioref.
#pragma once

#include <string>

#include "output/inline_commands.h"

// One comma-separated argument of a cross reference, blanks collapsed.
std::string read_reference_argument(Converter& cv);

TOPICSMITH_HANDLER(xref_handler);  // @xref and @ref
TOPICSMITH_HANDLER(pxref_handler);
TOPICSMITH_HANDLER(folioref_handler);
