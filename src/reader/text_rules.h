// The reader's rules for text: what it does with each byte that starts no
// command. They are stated here once. The reader follows them, and so does
// every fast path that decides a text can be written without being read (the
// plain runs, a text printed as typed, a jump's node name, a simple braced
// command), so that a rule changed here changes them all.
#pragma once

#include <array>
#include <string_view>

// "@" starts a command; braces open and close a command's argument.
inline constexpr char kCommandStart = '@';
inline constexpr char kOpenBrace = '{';
inline constexpr char kCloseBrace = '}';

// A command name that is no one-character name runs up to one of these.
inline constexpr std::array<bool, 256> kEndsCommandName = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : std::string_view("\0\t \n{}=", 7)) ends[c] = true;
  return ends;
}();
constexpr bool ends_command_name(char c) { return kEndsCommandName[static_cast<unsigned char>(c)]; }

// Outside fixed-width text the reader rewrites two pairs. Of a row of hyphens
// it drops the second ("--" is a dash, "---" two hyphens), and two backquotes
// or two apostrophes become one double quote.
inline constexpr char kHyphen = '-';
inline constexpr char kBackquote = '`';
inline constexpr char kApostrophe = '\'';
inline constexpr char kJoinedQuotes = '"';

constexpr bool is_quote(char c) { return c == kBackquote || c == kApostrophe; }
// A byte that the reader may rewrite together with the same byte after it.
constexpr bool may_pair(char c) { return c == kHyphen || is_quote(c); }
constexpr bool pairs_with(char c, char next) { return may_pair(c) && next == c; }
// The reader drops the hyphen at this place of a row (1 for the first).
constexpr bool drops_hyphen(int place_in_row, bool fixed_width) { return place_in_row == 2 && !fixed_width; }
constexpr bool joins_quotes(char c, char next, bool fixed_width) { return next == c && !fixed_width; }

// Blanks: a run of them before a newline is dropped, and a run that reaches
// the end of the text shrinks to its last blank; elsewhere each blank is put
// as it stands.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
// True when the end of the text is no run of blanks that the reader shrinks.
constexpr bool keeps_its_last_blanks(std::string_view text) {
  const std::size_t size = text.size();
  return size < 2 || !is_blank(text[size - 1]) || !is_blank(text[size - 2]);
}

// What the reader does with a byte, told by one table lookup.
enum TextByte : unsigned char {
  TEXT_PLAIN,  // printable ASCII that no rule touches and the output writes as it is
  TEXT_OTHER,  // put as it is, but the output escapes it ("\", 8-bit bytes) or it is a control byte
  TEXT_COMMAND,
  TEXT_OPEN_BRACE,
  TEXT_CLOSE_BRACE,
  TEXT_HYPHEN,
  TEXT_QUOTE,
  TEXT_BLANK,
  TEXT_NEWLINE,
};

inline constexpr std::array<TextByte, 256> kTextBytes = [] {
  std::array<TextByte, 256> classes{};
  for (int c = 0; c < 256; c++) {
    const bool plain = c > ' ' && c < 127 && c != '\\';
    classes[static_cast<std::size_t>(c)] = plain ? TEXT_PLAIN : TEXT_OTHER;
  }
  classes[static_cast<unsigned char>(kCommandStart)] = TEXT_COMMAND;
  classes[static_cast<unsigned char>(kOpenBrace)] = TEXT_OPEN_BRACE;
  classes[static_cast<unsigned char>(kCloseBrace)] = TEXT_CLOSE_BRACE;
  classes[static_cast<unsigned char>(kHyphen)] = TEXT_HYPHEN;
  classes[static_cast<unsigned char>(kBackquote)] = TEXT_QUOTE;
  classes[static_cast<unsigned char>(kApostrophe)] = TEXT_QUOTE;
  classes[' '] = TEXT_BLANK;
  classes['\t'] = TEXT_BLANK;
  classes['\n'] = TEXT_NEWLINE;
  return classes;
}();

constexpr TextByte text_byte(char c) { return kTextBytes[static_cast<unsigned char>(c)]; }
// A byte that asks the reader for more than putting it: a command, a brace,
// a line end.
constexpr bool is_markup(char c) {
  const TextByte kind = text_byte(c);
  return kind == TEXT_COMMAND || kind == TEXT_OPEN_BRACE || kind == TEXT_CLOSE_BRACE || kind == TEXT_NEWLINE;
}

// A run of plain text is a stretch that the reader puts byte by byte as it
// stands, and so in one step. Plain bytes belong to it whatever follows them;
// a few others belong to it when they stand alone: a space before a byte that
// is no blank and no newline, a hyphen or a quote that pairs with nothing.
// Every other byte ends the run.
constexpr bool belongs_to_run(char c) { return text_byte(c) == TEXT_PLAIN; }
constexpr bool stands_alone_in_run(char c, char next) {
  if (c == ' ') return !is_blank(next) && next != '\n';
  return may_pair(c) && next != c;
}
