#include "html_help/html_text.h"

std::string project_text(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (char c : text) {
    // A line break inside a title would end the value for the help viewer.
    append_html_byte(html, c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
  }
  return html;
}
