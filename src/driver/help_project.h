// The help project file and the contents file that go beside an RTF file, so
// that the help compiler needs no file written by hand.
#pragma once

#include <string>

#include "reader/handler.h"

struct Converter;

struct HelpProject {
  std::string title;          // the help file's title
  std::string contents;       // the context string of the first topic shown
  std::string name;           // the RTF file's name without directory and suffix
  std::string rtf_file_name;  // the RTF file's name without directory
  bool contents_file = false;
  bool browse_buttons = false;
};

// @settitle writes nothing; the first one's text is kept for the help title.
void settitle_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);

// The text of NAME.hpj: [OPTIONS], [FILES] and, for browse buttons, [CONFIG].
std::string help_project_text(const HelpProject& project);
// Splits a path into its directory (with its last "/") and its base name
// without suffix: "out/doc.rtf" gives "out/" and "doc".
void split_output_path(const std::string& path, std::string& directory, std::string& name);
// The help title: the first @settitle line as plain text, else the Top
// node's title, else the output name without its suffix.
std::string help_title(Converter& cv);
// The report that a file beside the RTF file would take the RTF file's own name; true if so.
bool would_overwrite_rtf(Converter& cv, const std::string& path);
// Once the RTF file is complete: NAME.hpj, NAME.cnt and the HTML Help project beside it, as asked for.
void write_help_files(Converter& cv);
