// The RTF file read back as tokens, a piece at a time: groups, control
// words, and runs of text bytes with the escapes undone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class InputStream;

enum RtfTokenKind {
  RTF_END,          // the end of the file (or a read that failed)
  RTF_GROUP_OPEN,   // "{"
  RTF_GROUP_CLOSE,  // "}"
  RTF_WORD,         // a control word with its number, or a control symbol such as "\*"
  RTF_TEXT,         // text bytes: a run of plain bytes, or one byte of "\'hh", "\{", "\}" or "\\"
};

struct RtfToken {
  RtfTokenKind kind = RTF_END;
  std::string_view word;  // RTF_WORD: the name without "\"
  int number = 0;         // RTF_WORD: its number (0 without one)
  bool has_number = false;
  std::string_view text;  // RTF_TEXT: valid until the next token
};

class RtfReader {
 public:
  explicit RtfReader(InputStream& input);

  RtfToken next();
  // The line of the last token, counted from 1.
  int line() const { return line_; }
  // The error number of a read that failed, else 0.
  int error() const { return error_; }

  // Reads the rest of a group whose "{" was read (and perhaps words after
  // it) to its "}", appending the text it shows: bytes as they are, a tab or
  // a line break as a space; control words and nested groups' braces add nothing.
  void read_group_text(std::string& text);
  // Reads the rest of a group to its "}", keeping nothing.
  void skip_group();

 private:
  bool fill();  // at least one byte is ahead, unless the file is at its end
  int peek() { return (at_ < end_ || fill()) ? static_cast<unsigned char>(buffer_[at_]) : -1; }

  InputStream& input_;
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0, end_ = 0;
  int line_ = 1;
  int error_ = 0;
  bool at_end_ = false;
  char word_[40];       // a control word's name, cut at its capacity
  char byte_ = 0;       // the byte of an escape
};

// A whole text as an input stream, for tests and for texts already in memory.
class TextInput final {
 public:
  explicit TextInput(std::string_view text);
  ~TextInput();
  InputStream& stream();

 private:
  std::unique_ptr<InputStream> stream_;
};
