// Text as HTML: the few bytes that markup reserves become entities.
#pragma once

#include <string>
#include <string_view>

// Appends byte c to html, as an entity where HTML reserves it: "&", "<",
// ">" and the double quote (which ends an attribute value).
inline void append_html_byte(std::string& html, char c) {
  switch (c) {
    case '&': html += "&amp;"; break;
    case '<': html += "&lt;"; break;
    case '>': html += "&gt;"; break;
    case '"': html += "&quot;"; break;
    default: html += c;
  }
}

inline void append_html(std::string& html, std::string_view text) {
  for (char c : text) append_html_byte(html, c);
}

// Text in the help files' character set (Windows-1252: the RTF's keywords,
// or a document's text made so by help_file_text) as the project files
// carry it, with HTML's entities.
std::string project_text(std::string_view text);
