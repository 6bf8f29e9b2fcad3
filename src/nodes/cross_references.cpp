#include "nodes/cross_references.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "converter.h"
#include "nodes/node_table.h"
#include "nodes/references.h"
#include "reader/macros.h"
#include "reader/scanning.h"
#include "reader/text_rules.h"

namespace {

// The jump itself: the label shown, then the hidden context string of the
// node; one into another help file names that file.
void write_jump(Converter& cv, std::string_view node, std::string_view shown, std::string_view file,
                bool other_file) {
  if (!other_file) add_reference(cv, node, cv.input.line, FOLLOWED_REFERENCE);
  emit_raw(cv, "{\\uldb ");
  interpret_as_markup(cv, shown);
  emit_raw(cv, "}{\\v ");
  // A name without an "@" has no "@@" to unquote: it is its own context source.
  if (node.find('@') == std::string_view::npos) {
    emit_context_id(cv, node);
  } else {
    emit_context_id(cv, unquote_at_signs(node));
  }
  if (other_file) {
    // The help compiler jumps into another help file by this suffix.
    emit_raw(cv, " @");
    emit_raw(cv, file);
    emit_raw(cv, ".hlp}");
  } else {
    emit_raw(cv, "}");
  }
}

// What write_jump does for a node name that reads as typed, holds no "@" and
// is its own label: the label is printed without being read.
void write_typed_jump(Converter& cv, std::string_view node) {
  add_reference(cv, node, cv.input.line, FOLLOWED_REFERENCE);
  emit_raw(cv, "{\\uldb ");
  print_as_read(cv, node.size(), {node});
  emit_raw(cv, "}{\\v ");
  emit_context_id(cv, node);
  emit_raw(cv, "}");
}

// Writes the jump of a cross reference; one within the document is recorded.
// The arguments are views into the source, which stays while the label is
// read (a source read from inside keeps the enclosing one's text), or into
// their own storage when their blanks were collapsed.
void write_cross_reference(Converter& cv) {
  std::string node_storage, label_storage, title_storage, file_storage, manual_storage;
  std::string* const storage[] = {&node_storage, &label_storage, &title_storage, &file_storage, &manual_storage};
  std::string_view arguments[std::size(storage)];
  const Input& in = cv.input;
  for (std::size_t k = 0; k < std::size(storage); k++) {
    arguments[k] = read_reference_argument_view(cv, *storage[k]);
    // At the closing brace or the end every further argument reads as empty
    // and moves nothing: they are not read.
    if (in.pos >= in.len || in.text[in.pos] == '}') break;
  }
  const auto [node, label, title, file, manual] = arguments;
  const std::string_view shown = !label.empty() ? label : !title.empty() ? title : node;
  write_jump(cv, node, shown, file, !file.empty() || !manual.empty());
}

// How jump_name_shape takes each byte of a node name.
enum JumpNameByte : unsigned char {
  JUMP_BYTE_AS_IS,
  JUMP_BYTE_STOP,            // starts a command, opens or closes a brace, ends the argument or the line
  JUMP_BYTE_SPACE,           // collapsed with a blank after it
  JUMP_BYTE_TAB,             // always collapsed into a space
  JUMP_BYTE_UNLESS_DOUBLED,  // prints as typed unless the next byte is the same
};

// A cross reference's arguments end at a comma.
constexpr char kArgumentEnd = ',';

// By the reader's text rules: markup stops the shortcut, a byte that may pair
// prints as typed unless paired.
constexpr std::array<unsigned char, 256> kJumpNameBytes = [] {
  std::array<unsigned char, 256> bytes{};
  for (int c = 0; c < 256; c++) {
    const char byte = static_cast<char>(c);
    if (is_markup(byte) || byte == kArgumentEnd) bytes[static_cast<std::size_t>(c)] = JUMP_BYTE_STOP;
    if (may_pair(byte)) bytes[static_cast<std::size_t>(c)] = JUMP_BYTE_UNLESS_DOUBLED;
  }
  bytes[' '] = JUMP_BYTE_SPACE;
  bytes['\t'] = JUMP_BYTE_TAB;
  return bytes;
}();

// The bytes the sixteen-byte steps look for, which must be the table's.
constexpr char kNameStops[] = {kCommandStart, kOpenBrace, kCloseBrace, kArgumentEnd, '\n'};
constexpr char kNamePairing[] = {kHyphen, kBackquote, kApostrophe};

constexpr bool sets_follow_the_table() {
  for (int c = 0; c < 256; c++) {
    bool stop = false, pairing = false;
    for (char s : kNameStops) stop = stop || static_cast<unsigned char>(s) == c;
    for (char p : kNamePairing) pairing = pairing || static_cast<unsigned char>(p) == c;
    if (stop != (kJumpNameBytes[static_cast<std::size_t>(c)] == JUMP_BYTE_STOP)) return false;
    if (pairing != (kJumpNameBytes[static_cast<std::size_t>(c)] == JUMP_BYTE_UNLESS_DOUBLED)) return false;
  }
  return true;
}
static_assert(sets_follow_the_table());

}  // namespace

namespace {

// Scans the name byte by byte from a position: false when a byte asks for
// reading as markup; else clears collapsed for blanks to collapse and typed
// for a doubled byte that does not read as typed.
bool scan_name_bytes(std::string_view name, std::size_t from, bool& collapsed, bool& typed) {
  const std::size_t size = name.size();
  for (std::size_t i = from;; i++) {
    // Most bytes stand as they are: passed without the switch.
    while (i < size && kJumpNameBytes[static_cast<unsigned char>(name[i])] == JUMP_BYTE_AS_IS) i++;
    if (i == size) return true;
    switch (kJumpNameBytes[static_cast<unsigned char>(name[i])]) {
      case JUMP_BYTE_STOP:
        return false;
      case JUMP_BYTE_SPACE:
        if (i + 1 < size && name[i + 1] == ' ') collapsed = false;
        break;
      case JUMP_BYTE_TAB:
        collapsed = false;
        break;
      default:
        if (i + 1 < size && name[i + 1] == name[i]) typed = false;
        break;
    }
  }
}

bool ends_without_blank(std::string_view name) {
  const std::size_t size = name.size();
  return size == 0 ||
         (name[0] != ' ' && name[0] != '\t' && name[size - 1] != ' ' && name[size - 1] != '\t');
}

JumpNameShape shape_of(bool collapsed, bool typed) {
  if (!collapsed) return JumpNameShape::kToCollapse;
  return typed ? JumpNameShape::kTyped : JumpNameShape::kCollapsed;
}

#ifdef __SSE2__
// What the sixteen bytes at p, each with the byte after it, ask of the name,
// as masks: reading as markup, collapsing, or not reading as typed. p[16]
// must be readable.
struct BlockFindings {
  unsigned markup, to_collapse, doubled;
};

BlockFindings examine_block(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
  const __m128i markup =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(is(v, kNameStops[0]), is(v, kNameStops[1])),
                                _mm_or_si128(is(v, kNameStops[2]), is(v, kNameStops[3]))),
                   is(v, kNameStops[4]));
  const __m128i to_collapse = _mm_or_si128(is(v, '\t'), _mm_and_si128(is(v, ' '), is(next, ' ')));
  const __m128i doubled =
      _mm_and_si128(_mm_or_si128(_mm_or_si128(is(v, kNamePairing[0]), is(v, kNamePairing[1])), is(v, kNamePairing[2])),
                    _mm_cmpeq_epi8(v, next));
  return BlockFindings{static_cast<unsigned>(_mm_movemask_epi8(markup)),
                       static_cast<unsigned>(_mm_movemask_epi8(to_collapse)),
                       static_cast<unsigned>(_mm_movemask_epi8(doubled))};
}
#endif

}  // namespace

JumpNameShape jump_name_shape(std::string_view name) {
#ifdef __SSE2__
  bool collapsed = ends_without_blank(name);
  bool typed = true;
  const auto take = [&](const BlockFindings& found) {
    if (found.to_collapse != 0) collapsed = false;
    if (found.doubled != 0) typed = false;
    return found.markup == 0;
  };
  const std::size_t size = name.size();
  if (size <= 16) {
    // A short name is examined in a copy whose zero bytes after it ask nothing.
    char padded[32] = {};
    std::memcpy(padded, name.data(), size);
    if (!take(examine_block(padded))) return JumpNameShape::kMarkup;
    return shape_of(collapsed, typed);
  }
  // Sixteen bytes at a time while the byte after them is still in the name;
  // the last block may go over bytes already examined.
  for (std::size_t i = 0;; i += 16) {
    const std::size_t at = std::min(i, size - 17);
    if (!take(examine_block(name.data() + at))) return JumpNameShape::kMarkup;
    if (at + 17 == size) break;
  }
  // The last byte has none after it.
  if (!scan_name_bytes(name, size - 1, collapsed, typed)) return JumpNameShape::kMarkup;
  return shape_of(collapsed, typed);
#else
  return jump_name_shape_bytewise(name);
#endif
}

JumpNameShape jump_name_shape_bytewise(std::string_view name) {
  bool collapsed = ends_without_blank(name);
  bool typed = true;
  if (!scan_name_bytes(name, 0, collapsed, typed)) return JumpNameShape::kMarkup;
  return shape_of(collapsed, typed);
}

std::string_view read_reference_argument_view(Converter& cv, std::string& storage) {
  Input& in = cv.input;
  const std::string_view argument = read_balanced_view(cv, ",");
  if (in.pos < in.len && in.text[in.pos] == ',') in.pos++;
  if (blanks_collapsed(argument)) return argument;
  storage.assign(argument);
  collapse_blanks(storage);
  return storage;
}

std::string read_reference_argument(Converter& cv) {
  std::string storage;
  return std::string(read_reference_argument_view(cv, storage));
}

std::string jump_markup(const std::string& node_name) {
  if (node_name.find_first_of("@{}") == std::string::npos) return "@xref{" + node_name + "}.\n";
  std::string label;
  for (char c : node_name) {
    if (c == '@' || c == '{' || c == '}') label.push_back('@');
    label.push_back(c);
  }
  return "@xref{" + node_name + ", " + label + "}.\n";
}

void write_jump_line(Converter& cv, const std::string& node_name) {
  Input& in = cv.input;
  // The markup is written out and read where its reading could do more than
  // the steps below: a name with a brace, an "@" or a comma in it, a name
  // broken over lines, generated text that may not be printed instead (the
  // jump's own reading nests one deeper), or a macro that takes the command's
  // place.
  const JumpNameShape shape = jump_name_shape(node_name);
  if (shape == JumpNameShape::kMarkup || !may_print_instead_of_reading(cv) ||
      in.interpret_depth + 1 >= kMaxExpansionDepth || lookup_macro(cv, "xref") != nullptr) {
    interpret_text(cv, jump_markup(node_name));
    return;
  }
  // The steps of reading "@xref{NAME}." and a newline: the text is counted,
  // the command reads its one argument and writes the jump, the close brace
  // finds the period it wants, the period and the newline are printed.
  count_source_text(cv, node_name.size() + std::string_view("@xref{}.\n").size());
  in.interpret_depth++;
  cv.reader.command_name = "xref";
  if (shape == JumpNameShape::kTyped) {
    write_typed_jump(cv, node_name);
  } else if (shape == JumpNameShape::kCollapsed) {
    write_jump(cv, node_name, node_name, std::string_view(), false);
  } else {
    // The argument as the command reads it: its blanks collapsed.
    std::string collapsed = node_name;
    collapse_blanks(collapsed);
    write_jump(cv, collapsed, collapsed, std::string_view(), false);
  }
  put_plain_run(cv, ".");
  // The newline is printed on the next line, as the reader counts it first.
  in.line++;
  put_char(cv, '\n');
  in.line--;
  in.interpret_depth--;
  cv.reader.command_name = "not bye";
}

// At the close the read position is on the closing brace.
void xref_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  if (phase == PHASE_OPEN) {
    write_cross_reference(cv);
    return;
  }
  const Input& in = cv.input;
  long pos = in.pos + 1;
  while (pos < in.len && (in.text[pos] == ' ' || in.text[pos] == '\t' || in.text[pos] == '\n')) pos++;
  if (pos >= in.len || in.text[pos] == '.' || in.text[pos] == ',') return;
  report_located_error(cv, "Cross-reference must be terminated with a period or a comma");
}

void pxref_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  if (phase == PHASE_OPEN) {
    write_cross_reference(cv);
  } else {
    put_char(cv, '.');
  }
}

void folioref_handler(Converter& cv, HandlerPhase phase, Pos, Pos) {
  if (phase != PHASE_OPEN) return;
  const std::string node = read_reference_argument(cv);
  const std::string label = read_reference_argument(cv);
  const std::string file = read_reference_argument(cv);
  interpret_text(cv, "*note " + label + ": (" + file + ")" + node);
}
