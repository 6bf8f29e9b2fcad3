// Runs whole conversions in-process on the fake platform.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fake_platform.h"

struct ConversionResult {
  std::string rtf;     // the one output file, or standard output with "-o -"
  std::string out;     // standard output
  std::string err;     // standard error
  int status = -1;
  std::map<std::string, std::string> outputs;  // every file written
};

// Runs the program with these words (the program's name comes first by itself)
// over the files given.
struct Converter;

// Runs the program over words (the program's name first); inspect may look at
// the converter's state once the run is over.
int run_converter(FakePlatform& fake, std::vector<std::string> words,
                  const std::function<void(const Converter&)>& inspect = {});

ConversionResult run_words(const std::vector<std::string>& words,
                           const std::map<std::string, std::string>& files = {},
                           FakePlatform* platform = nullptr);

// Converts one document, doc.scv, with options placed before its name. The
// document is used as it is; add "@setfilename" yourself, or use convert_body.
ConversionResult convert_document(const std::string& document,
                                  const std::vector<std::string>& options = {},
                                  const std::map<std::string, std::string>& more_files = {});

// Converts text that follows a line "@setfilename doc.rtf"; line 2 is the text's first line.
ConversionResult convert_body(const std::string& text, const std::vector<std::string>& options = {},
                              const std::map<std::string, std::string>& more_files = {});

// The names of the files written, in order.
std::vector<std::string> keys_of(const std::map<std::string, std::string>& outputs);

// The RTF body: what stands between the two header lines and the closing brace.
std::string rtf_body(const std::string& rtf);

// The file starts with the prologue, ends with the closing brace, and every
// group it opens is closed again, none before it was opened.
bool is_whole_rtf(const std::string& rtf);

extern const char* const kRtfPrologue;
