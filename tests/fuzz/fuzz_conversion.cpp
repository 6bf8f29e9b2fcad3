// libFuzzer harness: one whole conversion, in-process, of arbitrary bytes.
//
// The first byte chooses options; the rest is the document doc.scv. Everything
// lives on the fake platform, so nothing touches the disk. A few more files are
// served for @include: one with an unclosed brace, one that includes itself,
// an empty one, one found only through -I, one whose status gives no size and
// a FIFO.
//
// Beyond crashes it checks what every run must keep to: a finished output file
// is whole with its groups balanced (unless the error limit gave up), and the
// text pushed and the RTF written stay within the expansion bound. That the run
// ends and its memory stays bounded is held by run.sh's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "converter.h"
#include "driver/command_line.h"
#include "fake_platform.h"

namespace {

// Bits of the options byte.
constexpr std::uint8_t kFillColumnBits = 0x03;  // default, 10, 40, 72
constexpr std::uint8_t kNoHeaders = 0x04;
constexpr std::uint8_t kSeparateFootnotes = 0x08;
constexpr std::uint8_t kNoErrorLimit = 0x10;   // --error-limit 0
constexpr std::uint8_t kVerbose = 0x20;          // also --hpj --contents --browse --html-help
constexpr std::uint8_t kSearchSub = 0x40;      // -I sub
constexpr std::uint8_t kOwnOutputName = 0x80;  // no -o: the document's @setfilename decides

std::vector<std::string> options_from(std::uint8_t flags) {
  std::vector<std::string> words;
  static const char* const fill_columns[] = {nullptr, "10", "40", "72"};
  if (const char* fill = fill_columns[flags & kFillColumnBits]) {
    words.insert(words.end(), {"--fill-column", fill});
  }
  if (flags & kNoHeaders) words.push_back("--no-headers");
  if (flags & kSeparateFootnotes) words.insert(words.end(), {"--footnote-style", "separate"});
  if (flags & kNoErrorLimit) words.insert(words.end(), {"--error-limit", "0"});
  if (flags & kVerbose) words.insert(words.end(), {"--verbose", "--hpj", "--contents", "--browse", "--html-help"});
  if (flags & kSearchSub) words.insert(words.end(), {"-I", ".:sub"});
  if (!(flags & kOwnOutputName)) words.insert(words.end(), {"-o", "out.rtf"});
  words.push_back("doc.scv");
  return words;
}

void serve_files(FakePlatform& fake, std::string document) {
  fake.files["doc.scv"] = std::move(document);
  fake.files["part.scv"] = "Included @code{text\n@emph{still open\n";
  fake.files["self.scv"] = "again @include self.scv\nafter\n";
  fake.files["empty.scv"] = "";
  fake.directories.insert("sub");
  fake.files["sub/deep.scv"] = "@set deep yes\n@value{deep} @include part.scv\n";
  fake.files["proc.scv"] = "@code{read to its end}\n";
  fake.sizeless_files.insert("proc.scv");
  fake.files["fifo"] = "never read\n";
  fake.special_files.insert("fifo");
  fake.keep_err = false;
}

// The counts of the expansion bound never pass it; the RTF written may pass
// it by what finishing the file writes once reading has stopped.
void check_bound(const ExpansionBound& bound) {
  const long long allowance = expansion_allowance(bound);
  if (bound.text_pushed > allowance) std::abort();
  if (!bound.stopped && bound.rtf_written > allowance) std::abort();
  if (bound.rtf_written > 2 * allowance + (1 << 20)) std::abort();
}

// A finished output file is a whole RTF document: header first, closing brace
// last, and every group it opens closed again, none before it was opened.
void check_complete(const std::string& rtf) {
  static const std::string_view prologue = "{\\rtf1\\windows \\deff0{\\fonttbl\n";
  if (rtf.compare(0, prologue.size(), prologue) != 0) std::abort();
  if (rtf.size() < 2 || rtf.compare(rtf.size() - 2, 2, "}\n") != 0) std::abort();
  long depth = 0;
  for (std::size_t i = 0; i < rtf.size(); i++) {
    if (rtf[i] == '\\') {
      i++;  // an escaped byte opens or closes nothing
    } else if (rtf[i] == '{') {
      depth++;
    } else if (rtf[i] == '}' && --depth < 0) {
      std::abort();
    }
  }
  if (depth != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FakePlatform fake;
  serve_files(fake, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  std::vector<std::string> words = options_from(data[0]);
  words.insert(words.begin(), "topicsmith");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int status = 0;
  bool stopped = false;
  {
    Converter cv(fake);
    status = run_program(cv, static_cast<int>(words.size()), argv.data());
    check_bound(cv.input.bound);
    stopped = cv.input.bound.stopped;
    // A FIFO is refused from its status: it is never opened.
    for (const std::string& path : fake.reads) {
      if (path.ends_with("fifo")) std::abort();
    }
  }
  // Giving up at the error limit is the one way a run may leave its file unfinished.
  // The files beside the RTF file are written whole under a temporary name
  // and renamed: none is left behind.
  for (const std::string& temporary : fake.temporaries) {
    if (fake.outputs.count(temporary) != 0 || fake.directories.count(temporary) != 0) std::abort();
  }
  if (status != 1 || stopped) {
    for (const auto& [path, text] : fake.outputs) {
      if (text.starts_with("[OPTIONS]\n") || text.starts_with(":Base ") || path.find(".html/") != std::string::npos ||
          text.starts_with("<!DOCTYPE HTML")) {
        continue;
      }
      check_complete(text);
    }
  }
  return 0;
}
