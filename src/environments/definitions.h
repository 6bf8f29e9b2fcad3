// The definition commands (@deffn, @defvar, @deftypefn, ... and their x forms):
// a heading line with its arguments, an automatic index entry, and a block.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "environments/insertions.h"
#include "reader/handler.h"

struct Converter;

// The tokens of a definition line, in order. A token that is exactly one space
// stands for a run of blanks.
using DefinitionTokens = std::vector<std::string>;

// Serves all 34 definition commands.
void definition_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Reads the rest of the line and writes its heading, arguments and index entry.
void process_definition_line(Converter& cv, InsertionType kind, bool is_x);
// line_number is the definition line's, for the message about a missing "}".
DefinitionTokens split_definition_line(Converter& cv, std::string_view line, int line_number);
// From just after a "{": the position just after its matching "}", or the end
// of the line (with a message) when there is none; unclosed is then the number
// of braces left open, else 0.
std::size_t skip_braced_group(Converter& cv, std::string_view line, std::size_t from, int line_number,
                              long* unclosed = nullptr);
// The next token, passing over one space token first; empty at the end.
std::string next_definition_token(const DefinitionTokens& tokens, std::size_t& cursor);
// Writes the tokens from cursor on; wrap_words sets plain words as variables.
void emit_definition_args(Converter& cv, const DefinitionTokens& tokens, std::size_t cursor, bool wrap_words);
