// The HTML Help project beside a complete RTF file: NAME.hhp, NAME.hhc,
// NAME.hhk and the folder NAME.html of topic pages, made from the RTF that
// was written, read back topic by topic.
#pragma once

#include <string>

struct Converter;

// title: the help title, as the help project file has it.
void write_html_help(Converter& cv, const std::string& title);
