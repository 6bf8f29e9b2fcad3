// The text that a piece of RTF body shows, for the files beside the RTF file
// that take titles as plain text.
#pragma once

#include <string>
#include <string_view>

// Control words and group braces go, hidden groups and footnotes with them;
// "\'hh" becomes the byte hh and an escaped character the character; line
// ends, tabs and line breaks become spaces. Bytes that carry a mark in the
// paragraph buffer are taken without it. Leading and trailing blanks are cut.
std::string rtf_to_plain_text(std::string_view rtf);
