/*
 * Drives a conversion inside the test process and hands back what it left on a FakePlatform. The
 * convert helpers narrow down to run_words, which loads the platform's files and calls
 * run_converter for the argument array and the program itself. The captured streams and outputs
 * are then copied into a result, which rtf_body and is_whole_rtf can check against the shared
 * prologue.
 */
#include "conversion.h"

#include "converter.h"
#include "driver/command_line.h"

// Opens five groups and closes four, so a single brace at the very end completes the file.
const char* const kRtfPrologue =
    "{\\rtf1\\windows \\deff0{\\fonttbl\n"
    "{\\f0\\fswiss MS Sans Serif;}{\\f1\\fmodern Courier New;}{\\f2\\ftech Symbol;}}\\fs20\n";

int run_converter(FakePlatform& fake, std::vector<std::string> words,
                  const std::function<void(const Converter&)>& inspect) {
  // The pointers lead into the strings of words, so words must not change until the run is over.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Converter cv(fake);
  // The terminating null is not counted: two words make three entries and a count of 2.
  int status = run_program(cv, static_cast<int>(argv.size()) - 1, argv.data());
  if (inspect) inspect(cv);
  return status;
}

ConversionResult run_words(const std::vector<std::string>& words,
                           const std::map<std::string, std::string>& files, FakePlatform* platform) {
  FakePlatform local;
  FakePlatform& fake = platform != nullptr ? *platform : local;
  // On a platform passed in, these replace entries of the same path and leave the others.
  for (const auto& [path, text] : files) fake.files[path] = text;
  std::vector<std::string> program_words{"topicsmith"};
  program_words.insert(program_words.end(), words.begin(), words.end());

  ConversionResult result;
  result.status = run_converter(fake, program_words);
  result.out = fake.out;
  result.err = fake.err;
  result.outputs = fake.outputs;
  if (fake.outputs.size() == 1) result.rtf = fake.outputs.begin()->second;
  return result;
}

std::vector<std::string> keys_of(const std::map<std::string, std::string>& outputs) {
  std::vector<std::string> keys;
  for (const auto& [name, text] : outputs) keys.push_back(name);
  return keys;
}

ConversionResult convert_document(const std::string& document, const std::vector<std::string>& options,
                                  const std::map<std::string, std::string>& more_files) {
  std::map<std::string, std::string> files = more_files;
  // Set after the copy, so the document wins over an entry of the same name in more_files.
  files["doc.scv"] = document;
  std::vector<std::string> words = options;
  words.push_back("doc.scv");
  return run_words(words, files);
}

ConversionResult convert_body(const std::string& text, const std::vector<std::string>& options,
                              const std::map<std::string, std::string>& more_files) {
  return convert_document("@setfilename doc.rtf\n" + text, options, more_files);
}

std::string rtf_body(const std::string& rtf) {
  std::string prologue = kRtfPrologue;
  if (rtf.compare(0, prologue.size(), prologue) != 0) return "<no prologue>" + rtf;
  // The length test keeps the subtraction below from wrapping around.
  if (rtf.size() < prologue.size() + 2 || rtf.compare(rtf.size() - 2, 2, "}\n") != 0) {
    return "<no epilogue>" + rtf;
  }
  return rtf.substr(prologue.size(), rtf.size() - prologue.size() - 2);
}

bool is_whole_rtf(const std::string& rtf) {
  if (!rtf.starts_with(kRtfPrologue) || !rtf.ends_with("}\n")) return false;
  long depth = 0;
  for (std::size_t i = 0; i < rtf.size(); i++) {
    if (rtf[i] == '\\') {
      i++;  // an escaped byte opens or closes nothing
    } else if (rtf[i] == '{') {
      depth++;
    } else if (rtf[i] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}
