// The line that stands between a node's text and its footnotes at its end.
#pragma once

#include <string_view>

struct Converter;

inline constexpr std::string_view kFootnoteSeparator = "---------- Footnotes ----------\n\n";

// Ends the paragraph and writes the separator in the fixed-width font.
void write_footnote_separator(Converter& cv);
