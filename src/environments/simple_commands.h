// Generated markup of the commonest shapes, plain text and "@name{word}" for
// a command that only writes around its argument, run without making it a
// source of its own.
#pragma once

#include <string>

struct Converter;

// Runs text as the reader would run it as generated markup, and returns true,
// when text is "@name{arg}" for a font or glyph command that no macro
// replaces and arg is empty or read as a single run of plain text. Returns
// false, having done nothing, for any other text: the caller interprets it.
bool run_simple_braced_command(Converter& cv, const std::string& text);

// Puts text as the reader would put it as generated markup, and returns true,
// when the reader would read all of it as runs of plain text and the blanks
// between them (or it is empty). Returns false, having done nothing, for any
// other text.
bool run_plain_text(Converter& cv, const std::string& text);

// The same for a definition's heading, " -- " followed by what the reader
// would read as a single run of plain text.
bool run_dashed_plain_text(Converter& cv, const std::string& text);
