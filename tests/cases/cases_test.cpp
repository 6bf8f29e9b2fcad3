// Runs the example files of this directory: each *.case file holds several
// documents and the RTF body bytes each must give.
//
// Format of a .case file:
//
//   Lines before the first "=== " line are comments.
//   === NAME                 starts a case (NAME unique within the file)
//   options: WORDS           optional, right after the name: command-line
//                            words placed before the document's name
//   ...document lines...     the text that follows "@setfilename doc.rtf"
//   --- rtf                  the expected RTF body follows
//   ...body lines...
//   --- stderr               optional: the exact expected standard error;
//   ...message lines...      without it standard error must be empty
//
// Every line of a section is taken literally and ends in a newline byte.
// Two escapes make any byte expressible:
//   - «XX» (two upper-case hex digits) stands for the byte 0xXX, so a tab is
//     «09», a trailing space «20» and an 8-bit byte «E9»;
//   - a line that is exactly "%%noeol" removes the newline of the line before
//     it (the section then ends without a newline, or two lines are joined).
// The body is what stands between the RTF prologue and the closing "}\n".

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "conversion.h"

namespace {

struct Case {
  std::string file;
  std::string name;
  std::vector<std::string> options;
  std::string document;
  std::string rtf;
  std::string err;
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Replaces every «XX» by its byte.
std::string decode_line(const std::string& line) {
  static const std::string open = "\xC2\xAB", close = "\xC2\xBB";
  std::string result;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line.compare(i, open.size(), open) == 0 && i + open.size() + 2 + close.size() <= line.size() &&
        line.compare(i + open.size() + 2, close.size(), close) == 0) {
      int high = hex_value(line[i + open.size()]), low = hex_value(line[i + open.size() + 1]);
      if (high >= 0 && low >= 0) {
        result.push_back(static_cast<char>(high * 16 + low));
        i += open.size() + 2 + close.size();
        continue;
      }
    }
    result.push_back(line[i++]);
  }
  return result;
}

void add_line(std::string& section, const std::string& line) {
  if (line == "%%noeol") {
    if (!section.empty() && section.back() == '\n') section.pop_back();
    return;
  }
  section += decode_line(line);
  section += '\n';
}

std::vector<Case> read_case_file(const std::filesystem::path& path) {
  std::vector<Case> cases;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  enum { COMMENT, DOCUMENT, RTF, ERR } part = COMMENT;
  bool first_line = false;
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back(Case{path.stem().string(), line.substr(4), {}, {}, {}, {}});
      part = DOCUMENT;
      first_line = true;
      continue;
    }
    if (part == COMMENT) continue;
    Case& current = cases.back();
    if (line == "--- rtf") {
      part = RTF;
    } else if (line == "--- stderr") {
      part = ERR;
    } else if (part == DOCUMENT && first_line && line.rfind("options:", 0) == 0) {
      std::istringstream words(line.substr(8));
      for (std::string word; words >> word;) current.options.push_back(word);
    } else {
      add_line(part == DOCUMENT ? current.document : part == RTF ? current.rtf : current.err, line);
    }
    first_line = false;
  }
  return cases;
}

std::vector<Case> all_cases() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TOPICSMITH_CASES_DIR)) {
    if (entry.path().extension() == ".case") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Case> cases;
  for (const auto& file : files) {
    for (Case& one : read_case_file(file)) cases.push_back(std::move(one));
  }
  return cases;
}

// Failures name the case instead of dumping its bytes.
void PrintTo(const Case& example, std::ostream* os) { *os << example.file << ".case: " << example.name; }

class ExampleFile : public testing::TestWithParam<Case> {};

TEST_P(ExampleFile, GivesItsBytes) {
  const Case& example = GetParam();
  ConversionResult result = convert_body(example.document, example.options);
  EXPECT_EQ(rtf_body(result.rtf), example.rtf);
  EXPECT_EQ(result.err, example.err);
}

std::string case_test_name(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.file + "_" + info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExampleFile, testing::ValuesIn(all_cases()), case_test_name);

TEST(ExampleFileFormat, EscapesAndJoinsLines) {
  EXPECT_EQ(decode_line("a\xC2\xAB" "09\xC2\xBB" "b\xC2\xAB" "E9\xC2\xBB"), "a\tb\xE9");
  EXPECT_EQ(decode_line("\xC2\xAB" "zz\xC2\xBB"), "\xC2\xAB" "zz\xC2\xBB");
  std::string section;
  add_line(section, "one");
  add_line(section, "%%noeol");
  add_line(section, "two");
  add_line(section, "%%noeol");
  EXPECT_EQ(section, "onetwo");
}

}  // namespace
