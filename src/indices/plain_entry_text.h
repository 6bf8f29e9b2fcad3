// The plain text of an index entry: the words the printed index shows for it,
// without control words. It is the entry's keyword in the help file and what
// the printed index is sorted by.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Converter;

// Storage the reading reuses from entry to entry, so that reading one
// allocates nothing once the storage has grown.
struct PlainEntryScratch {
  struct Source {
    const char* text;
    std::size_t size;
    std::size_t pos;
    // Macros whose expansion took this source's current line along: their
    // texts nest until the line ends.
    int open_macros;
    // A macro's text goes on into the line it took along, as one text.
    bool joins_next;
    bool is_value;  // a value's text, one level of nesting
  };
  struct Frame {
    unsigned char role;
    const char* close_text;
    std::size_t start;  // where the argument's text begins in the plain text
  };
  std::vector<Source> sources;
  std::vector<Frame> frames;
  std::string name;  // a command name that runs on out of a macro's text
};

// Reads the entry's text as the printed index reads it, inside @code for an
// index of code font, with fixed_width_around counting as fixed-width text
// around it, and puts the text it shows into plain: the reader's rules for
// hyphens and quotes apply, the font, glyph and one-character commands give
// their characters, @w its text, @value the value's reading and a macro its
// expansion's, with the values and macros as they stand; any other command
// and its braced argument give nothing. Blanks are collapsed to single spaces
// and trimmed. The reading changes nothing of the conversion and reports
// nothing: expansions nested too deeply, or reading far more than the entry's
// size, end it where it stands.
void plain_entry_text(Converter& cv, std::string_view text, bool code_font, int fixed_width_around,
                      std::string& plain);
// The shortcut of plain_entry_text: true when the text is its own plain text,
// whatever the values, macros and fonts, as most entries are: it reads as it
// is typed (no command, no brace, no pair that makes a dash or a quote) and
// its blanks are single spaces between words.
bool is_its_own_plain_text(std::string_view text);
// plain_entry_text without the shortcut: what the shortcut must equal.
void plain_entry_text_by_reading(Converter& cv, std::string_view text, bool code_font, int fixed_width_around,
                                 std::string& plain);
