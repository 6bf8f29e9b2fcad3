// Scanning operations that handlers use to read their own arguments. Each keeps
// input_line right for every newline it passes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

struct Converter;

// The first position at or after start where text occurs wholly inside the source, or -1.
long find_forward(const Converter& cv, std::string_view text, long start);
// Moves past the next occurrence; "Expected `%s'" when absent (not for a newline).
void skip_past(Converter& cv, std::string_view text);
// The text up to the next occurrence (or the end); the position is left on the
// occurrence's last character. Returns the occurrence's position or input_len.
long read_up_to(Converter& cv, std::string_view text, std::string& out);
// As read_up_to, but the occurrence must lie on the current line.
long read_up_to_in_line(Converter& cv, std::string_view text, std::string& out);
// The rest of the line, trimmed; the newline is consumed.
void read_line_argument(Converter& cv, std::string& out);
// The text up to text at brace depth 0, or up to an unbalanced "}".
void read_balanced_up_to(Converter& cv, std::string_view text, std::string& out);
// As read_balanced_up_to, the text given as a view into the source.
std::string_view read_balanced_view(Converter& cv, std::string_view text);
void step_back(Converter& cv);

// True when reading text as markup prints each of its bytes as it stands, by
// the reader's text rules: no command, no brace, no newline, no pair that
// makes a dash or a quote, and no run of blanks at its end, which the reader
// prints as its last blank.
bool reads_as_typed(std::string_view text);
// True while generated text may be printed instead of read: no expansion is
// being abandoned, reading it would not nest too deeply, and the settings do
// not ask for every text to be read. Every fast path for generated text asks this.
bool may_print_instead_of_reading(const Converter& cv);
// What reading generated text of markup_size bytes that prints the pieces as
// typed does: it is counted, the pieces printed, and the reader's command
// name is left as any reading leaves it.
void print_as_read(Converter& cv, std::size_t markup_size, std::initializer_list<std::string_view> pieces);
// interpret_text for text without a key; text that reads as typed is counted
// and printed straight away, as its reading would.
void interpret_as_markup(Converter& cv, std::string_view text);

void trim_blanks(std::string& text);
// Blanks trimmed at both ends, each run of them made one space.
void collapse_blanks(std::string& text);
// True when collapse_blanks would change nothing: no blank at either end, and
// each blank a single space.
bool blanks_collapsed(std::string_view text);

// Reads a decimal integer as "%d" does: blanks and a sign first, anything after
// the digits ignored. Values beyond int are clamped. False when there is none.
bool parse_leading_int(const char* text, int& value);
