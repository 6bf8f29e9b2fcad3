// The settings of the command line: they live for the whole run.
#pragma once

#include <optional>
#include <string>

enum FootnoteStyle { FOOTNOTE_STYLE_SEPARATE = 0, FOOTNOTE_STYLE_END = 1 };

struct Settings {
  int error_limit = 100;  // 0: no limit
  int fill_column = 30000;
  int paragraph_indent = 3;  // -1: none, 0: as is, else columns
  int reference_limit = 1000;
  int footnote_style = FOOTNOTE_STYLE_END;
  bool no_headers = false;
  bool validation_enabled = true;
  bool split_output = false;  // never set: the output is one file
  bool warnings_enabled = true;
  bool number_footnotes = true;
  bool verbose = false;
  bool help_project = false;       // --hpj: NAME.hpj beside each RTF file
  bool contents_file = false;      // --contents: NAME.cnt beside each RTF file
  bool browse_sequences = false;   // --browse: a "+" footnote in every topic header
  bool html_help = false;          // --html-help: an HTML Help project beside each RTF file
  // Set, the reader puts each byte of plain text by itself and no generated
  // text is written without being read: the tests hold the fast paths to
  // those steps with it. No option sets it.
  bool general_steps_only = false;
  std::optional<std::string> command_line_output;  // consumed by the first file
  std::optional<std::string> include_path;         // nullopt means "."
  std::string program_name = "topicsmith";
};
