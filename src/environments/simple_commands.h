// Generated markup of the commonest shape, "@name{word}" for a command that
// only writes around its argument, run without making it a source of its own.
#pragma once

#include <string>

struct Converter;

// Runs text as the reader would run it as generated markup, and returns true,
// when text is "@name{arg}" for a font or glyph command that no macro
// replaces and arg is empty or read as a single run of plain text. Returns
// false, having done nothing, for any other text: the caller interprets it.
bool run_simple_braced_command(Converter& cv, const std::string& text);
