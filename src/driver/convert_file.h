// The conversion of one input file into one RTF file.
#pragma once

#include <memory>
#include <string>

#include "platform.h"

struct Converter;

struct Document {
  std::string output_name;
  std::string output_path;
  std::unique_ptr<OutputSink> owned_stream;  // the output file, when one is open
  OutputSink* rtf_stream = nullptr;          // the file or standard output
  // The text of the file's first @settitle line, read only for the help project.
  std::string settitle_text;
  int settitle_line = 0;
  bool has_settitle = false;
};

void convert_file(Converter& cv, const std::string& name);
// Writes paragraph text to the RTF file, counted against the expansion bound.
void write_rtf(Converter& cv, const char* data, std::size_t size);
// After reading stopped (the bound, an internal error): what the paragraph
// buffer holds is written as it is, open groups and the document are closed.
void finish_stopped_output(Converter& cv);
// Reports, once per run, that writing standard output failed.
void check_standard_output(Converter& cv);
void reset_document_state(Converter& cv);
std::string derive_output_path(Converter& cv, const std::string& output_name,
                               const std::string& input_name);
std::string expand_home_prefix(Converter& cv, const std::string& path);
void write_rtf_prologue(Converter& cv);
void write_rtf_epilogue(Converter& cv);
