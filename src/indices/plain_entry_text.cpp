#include "indices/plain_entry_text.h"

#include <array>
#include <vector>
#include <functional>

#include "converter.h"
#include "output/inline_commands.h"
#include "reader/command_table.h"
#include "reader/scanning.h"
#include "reader/text_rules.h"

// The reader's text rules come from reader/text_rules.h. These are the rules
// of put_char and of collapse_blanks that this reading follows without
// calling them, stated here once: those apply them as they write into the
// paragraph buffer or a string of their own, which this reading must leave
// alone.
namespace restated_reader_rules {

// @value looks its name up as the argument was written: put_char writes a
// brace, a backslash and every byte above 127 as a hex escape.
inline void append_as_written(std::string& name, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte >= 0x80 || ch == '{' || ch == '}' || ch == '\\') {
      name += {'\\', '\'', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      name.push_back(ch);
    }
  }
}

// A @value whose argument wrote more than this is left as it was written.
inline constexpr std::size_t kMaxValueName = 4096;

// Blanks collapsed as collapse_blanks leaves them: a run of spaces, tabs and
// newlines is one space, and there is none at either end. A blank is written
// only after a byte that is no blank; the last one goes at the end.
inline void append_blank(std::string& text) {
  if (!text.empty() && text.back() != ' ') text.push_back(' ');
}
inline void trim_last_blank(std::string& text) {
  if (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace restated_reader_rules

namespace {

namespace rules = restated_reader_rules;

// What a command gives in this reading.
enum Role : unsigned char {
  kOther,        // nothing, and nothing of its braced argument
  kFixedWidth,   // nothing of its own; its argument is fixed-width text
  kTransparent,  // nothing of its own; its argument shows
  kText,         // its open text before the argument, its close text after
  kToday,        // today's date
  kOwnName,      // the character that names it
  kBlank,        // a line break, which shows as a space between words
  kValue,        // the variable's value, read in turn
};

struct CommandRole {
  Handler handler;
  Role role;
  const char* open_text = "";
  const char* close_text = "";
};

// The font, glyph and one-character commands, as the printed index writes
// them: the fixed-width commands and @sc write no font change there.
const CommandRole kCommandRoles[] = {
    {code_handler, kFixedWidth},
    {kbd_handler, kFixedWidth},
    {samp_handler, kFixedWidth},
    {file_handler, kFixedWidth},
    {sc_handler, kTransparent},
    {var_handler, kTransparent},
    {emph_handler, kTransparent},
    {strong_handler, kTransparent},
    {i_handler, kTransparent},
    {b_handler, kTransparent},
    {t_handler, kTransparent},
    {w_handler, kTransparent},
    {key_handler, kTransparent},
    {r_handler, kTransparent},
    {titlefont_handler, kTransparent},
    {asis_handler, kTransparent},
    {math_handler, kTransparent},
    {ctrl_handler, kText, "^"},
    {dfn_handler, kText, "\"", "\""},
    {cite_handler, kText, "`", "'"},
    {dots_handler, kText, "..."},
    // The Symbol font's bullet, written as its byte, as a title's plain text has it.
    {bullet_handler, kText, "\xB7"},
    {minus_handler, kText, "-"},
    {tex_handler, kText, "TeX"},
    {copyright_handler, kText, "(C)"},
    {today_handler, kToday},
    {result_handler, kText, "", "=>"},
    {expansion_handler, kText, "", "==>"},
    {equiv_handler, kText, "", "=="},
    {print_handler, kText, "", "-|"},
    {error_handler, kText, "", "error-->"},
    {point_handler, kText, "", "-!-"},
    {literal_char_handler, kOwnName},
    {sentence_end_handler, kOwnName},
    {line_break_handler, kBlank},
    {colon_handler, kTransparent},
    {ignored_handler, kTransparent},
    {refill_handler, kTransparent},
    {obsolete_handler, kTransparent},
    {value_handler, kValue},
};

const CommandRole kOtherRole{nullptr, kOther};
const CommandRole kStrayBraceRole{nullptr, kTransparent};

// The role of each row of the command table, found once; the commands that
// @defindex adds are index commands, which give nothing.
const CommandRole& role_of(const CommandEntry* entry) {
  static const std::vector<const CommandRole*> kRowRoles = [] {
    std::vector<const CommandRole*> roles(kCommandCount, &kOtherRole);
    for (std::size_t row = 0; row < kCommandCount; row++) {
      for (const CommandRole& role : kCommandRoles) {
        if (role.handler == CommandTable[row].handler) roles[row] = &role;
      }
    }
    return roles;
  }();
  const std::less<const CommandEntry*> before;
  if (entry == nullptr || before(entry, CommandTable) || !before(entry, CommandTable + kCommandCount)) {
    return kOtherRole;
  }
  return *kRowRoles[static_cast<std::size_t>(entry - CommandTable)];
}

// How the reading takes a byte.
enum ByteKind : unsigned char { kPlainByte, kAtByte, kOpenByte, kCloseByte, kHyphenByte, kQuoteByte, kBlankByte };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  kinds['@'] = kAtByte;
  kinds['{'] = kOpenByte;
  kinds['}'] = kCloseByte;
  kinds['-'] = kHyphenByte;
  kinds['`'] = kinds['\''] = kQuoteByte;
  kinds[' '] = kinds['\t'] = kinds['\n'] = kBlankByte;
  return kinds;
}();

ByteKind kind_of(char c) { return kByteKinds[static_cast<unsigned char>(c)]; }

// A reading may do this much work (bytes of values and macros read, bytes
// written) for each byte of the entry, and a little more: values that double
// at each level would otherwise read without end.
constexpr long long kWorkPerEntryByte = kExpansionFactor;
constexpr long long kWorkFloor = 4096;

class PlainReading {
 public:
  PlainReading(Converter& cv, PlainEntryScratch& scratch, std::string& out, std::size_t entry_size)
      : cv_(cv),
        sources_(scratch.sources),
        frames_(scratch.frames),
        name_(scratch.name),
        out_(out),
        work_left_(kWorkPerEntryByte * static_cast<long long>(entry_size) + kWorkFloor) {
    sources_.clear();
    frames_.clear();
    out_.clear();
  }

  void read(std::string_view text, bool code_font, int fixed_width_around) {
    fixed_width_ = fixed_width_around;
    if (code_font) open_frame(CommandRole{nullptr, kFixedWidth});
    sources_.push_back({text.data(), text.size(), 0, 0, false, false});
    while (!stopped_) {
      if (sources_.empty()) {
        // A brace left open closes at the end of the entry.
        if (frames_.empty()) break;
        close_frame();
        continue;
      }
      Source& source = sources_.back();
      if (source.pos >= source.size) {
        leave_source();
        continue;
      }
      read_at(source);
    }
    if (stopped_) drop_pending_arguments();
    rules::trim_last_blank(out_);
  }

 private:
  using Source = PlainEntryScratch::Source;
  using Frame = PlainEntryScratch::Frame;

  // A reading stopped midway: the arguments that would have given nothing,
  // or a value in their place, give nothing.
  void drop_pending_arguments() {
    for (const Frame& frame : frames_) {
      if (frame.role == kOther || frame.role == kValue) {
        if (frame.start < out_.size()) out_.resize(frame.start);
        return;
      }
    }
  }

  void spend(std::size_t work) {
    work_left_ -= static_cast<long long>(work);
    if (work_left_ < 0) stopped_ = true;
  }

  void write(std::string_view text) {
    out_.append(text);
    spend(text.size());
  }

  void write_blank() {
    rules::append_blank(out_);
    spend(1);
  }

  void read_at(Source& source) {
    const char c = source.text[source.pos];
    const ByteKind kind = kind_of(c);
    if (kind != kHyphenByte) hyphens_ = 0;
    switch (kind) {
      case kPlainByte: {
        std::size_t end = source.pos + 1;
        while (end < source.size && kind_of(source.text[end]) == kPlainByte) end++;
        write(std::string_view(source.text + source.pos, end - source.pos));
        source.pos = end;
        return;
      }
      case kBlankByte:
        if (c == '\n') end_line(source);
        advance();
        write_blank();
        return;
      case kHyphenByte:
        advance();
        if (!drops_hyphen(++hyphens_, fixed_width_ != 0)) write("-");
        return;
      case kQuoteByte:
        if (const int next = byte_after_read_position(); next >= 0 && joins_quotes(c, static_cast<char>(next), fixed_width_ != 0)) {
          advance();
          advance();
          write("\"");
        } else {
          advance();
          write(std::string_view(&c, 1));
        }
        return;
      case kOpenByte:
        advance();
        open_frame(kStrayBraceRole);
        return;
      case kCloseByte:
        advance();
        // A brace that closes nothing is only an error.
        if (!frames_.empty()) close_frame();
        return;
      case kAtByte:
        advance();
        read_command();
        return;
    }
  }

  // One byte of the source being read is passed; a macro's text that ends
  // goes on into the line it took along.
  void advance() {
    sources_.back().pos++;
    drop_ended_macro_texts();
  }

  void drop_ended_macro_texts() {
    while (!sources_.empty() && sources_.back().joins_next && sources_.back().pos >= sources_.back().size) {
      sources_.pop_back();
    }
  }

  // The byte at the read position plus ahead (0 or 1), as the text goes on;
  // -1 past the end of the text.
  int byte_ahead(std::size_t ahead) const {
    std::size_t level = sources_.size();
    if (level == 0) return -1;
    level--;
    std::size_t pos = sources_[level].pos + ahead;
    while (pos >= sources_[level].size) {
      if (!sources_[level].joins_next || level == 0) return -1;
      pos -= sources_[level].size;
      level--;
      pos += sources_[level].pos;
    }
    return static_cast<unsigned char>(sources_[level].text[pos]);
  }
  int byte_at_read_position() const { return byte_ahead(0); }
  int byte_after_read_position() const { return byte_ahead(1); }

  // A source that is no macro's text has ended. A macro that took its last
  // line along gave the line its newline.
  void leave_source() {
    Source& source = sources_.back();
    if (source.joins_next) {
      sources_.pop_back();
      return;
    }
    if (source.open_macros > 0) write_blank();
    depth_ -= source.open_macros + (source.is_value ? 1 : 0);
    sources_.pop_back();
    hyphens_ = 0;
  }

  // The macros that took this line along end with it.
  void end_line(Source& source) {
    depth_ -= source.open_macros;
    source.open_macros = 0;
  }

  // The command name at the read position, read past. A name mostly ends
  // inside the text being read and is seen there; one that reaches the end
  // of a macro's text goes on into the line that the macro took along.
  std::string_view scan_name() {
    const int first = byte_at_read_position();
    if (first >= 0 && is_single_char_command(static_cast<char>(first))) {
      Source& source = sources_.back();
      const std::string_view name(source.text + source.pos, 1);
      advance();
      return name;
    }
    if (first >= 0) {
      Source& source = sources_.back();
      std::size_t end = source.pos;
      while (end < source.size && !ends_command_name(source.text[end])) end++;
      if (end < source.size || !source.joins_next) {
        const std::string_view name(source.text + source.pos, end - source.pos);
        source.pos = end;
        drop_ended_macro_texts();
        return name;
      }
    }
    name_.clear();
    for (int c = first; c >= 0 && !ends_command_name(static_cast<char>(c)); c = byte_at_read_position()) {
      name_.push_back(static_cast<char>(c));
      advance();
    }
    return name_;
  }

  void read_command() {
    const std::string_view name = scan_name();
    if (const MacroDef* macro = find_macro(cv_.macros, name)) return expand_macro(*macro);
    const CommandEntry* entry = lookup_command(cv_, name);
    const CommandRole& role = role_of(entry);
    const bool braced = entry != nullptr && entry->braced;
    if (braced || role.role == kOther) {
      // An unbraced command's braced argument (@footnote's) goes with it.
      const bool has_brace = byte_at_read_position() == '{';
      if (has_brace) advance();
      if (has_brace || braced) open_frame(role);
      if (braced) return;
    }
    switch (role.role) {
      case kOwnName:
        if (name[0] == ' ' || name[0] == '\n') {
          write_blank();
        } else {
          write(name.substr(0, 1));
        }
        return;
      case kBlank:
        write_blank();
        return;
      default:
        return;
    }
  }

  void expand_macro(const MacroDef& macro) {
    if (depth_ >= kMaxExpansionDepth) {
      stopped_ = true;
      return;
    }
    drop_ended_macro_texts();
    // The macro takes the rest of the line along: the line of the source
    // that is no macro's text, under the macros' texts being read.
    std::size_t level = sources_.size() - 1;
    while (sources_[level].joins_next) level--;
    sources_[level].open_macros++;
    depth_++;
    spend(macro.body.size() + 1);
    sources_.push_back({macro.body.data(), macro.body.size(), 0, 0, true, false});
  }

  void open_frame(const CommandRole& role) {
    spend(1);
    if (role.role == kFixedWidth) fixed_width_++;
    if (role.role == kText) write(role.open_text);
    if (role.role == kToday) write(format_today(cv_));
    frames_.push_back({static_cast<unsigned char>(role.role), role.close_text, out_.size()});
  }

  void close_frame() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    spend(1);
    const std::size_t start = frame.start < out_.size() ? frame.start : out_.size();
    switch (frame.role) {
      case kFixedWidth:
        fixed_width_--;
        return;
      case kText:
        write(frame.close_text);
        return;
      case kOther:
        out_.resize(start);
        return;
      case kValue:
        return expand_value(start);
      default:
        return;
    }
  }

  void expand_value(std::size_t start) {
    if (out_.size() - start > rules::kMaxValueName) return;
    std::string name;
    rules::append_as_written(name, std::string_view(out_).substr(start));
    out_.resize(start);
    const std::string* value = variable_value(cv_, name);
    if (value == nullptr) {
      write("{No Value For \"");
      write(name);
      write("\"}");
      return;
    }
    if (depth_ >= kMaxExpansionDepth) {
      stopped_ = true;
      return;
    }
    depth_++;
    hyphens_ = 0;
    spend(value->size() + 1);
    sources_.push_back({value->data(), value->size(), 0, 0, false, true});
  }

  Converter& cv_;
  std::vector<Source>& sources_;
  std::vector<Frame>& frames_;
  std::string& name_;
  std::string& out_;
  long long work_left_;
  int fixed_width_ = 0;
  int hyphens_ = 0;
  int depth_ = 0;  // texts of values and macros nested in the entry's
  bool stopped_ = false;
};

}  // namespace

void plain_entry_text_by_reading(Converter& cv, std::string_view text, bool code_font, int fixed_width_around,
                                 std::string& plain) {
  PlainReading(cv, cv.indices.plain_scratch, plain, text.size()).read(text, code_font, fixed_width_around);
}

bool is_its_own_plain_text(std::string_view text) { return reads_as_typed(text) && blanks_collapsed(text); }

void plain_entry_text(Converter& cv, std::string_view text, bool code_font, int fixed_width_around,
                      std::string& plain) {
  if (is_its_own_plain_text(text)) {
    plain.assign(text);
    return;
  }
  plain_entry_text_by_reading(cv, text, code_font, fixed_width_around, plain);
}
