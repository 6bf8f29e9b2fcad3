// The command table, in its stored order. The order matters to command_name_of,
// which names a shared handler after its first row.
#include "reader/command_table.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "converter.h"
#include "driver/help_project.h"
#include "environments/block_commands.h"
#include "environments/conditionals.h"
#include "environments/definitions.h"
#include "environments/ignored_blocks.h"
#include "environments/lists.h"
#include "footnotes/footnotes.h"
#include "indices/index_printing.h"
#include "indices/index_registry.h"
#include "nodes/cross_references.h"
#include "nodes/menus.h"
#include "nodes/node_command.h"
#include "nodes/sectioning.h"
#include "output/inline_commands.h"
#include "output/layout_commands.h"
#include "reader/input_sources.h"
#include "reader/macros.h"

namespace {

// The handlers still to be written, one per handler they will become.
enum Unbuilt {
  APPENDIX, APPENDIX_SECTION, APPENDIX_SUBSECTION, APPENDIX_SUBSUBSECTION, CHAPTER, SECTION,
  SUBSECTION, SUBSUBSECTION, UNNUMBERED, UNNUMBERED_SECTION, UNNUMBERED_SUBSECTION,
  UNNUMBERED_SUBSUBSECTION, CHAPHEADING, HEADING, LOWERSECTIONS, MAJORHEADING, RAISESECTIONS,
  SUBHEADING, SUBSUBHEADING, DEFINITION, IGNORED_BLOCK, IFCLEAR, IFSET, NODE, TOP, REF, PXREF,
  FOLIOREF, MENU, CARTOUCHE, DISPLAY, END, EXAMPLE, FLUSHLEFT, FLUSHRIGHT, FORMAT, GROUP,
  IFFOLIO, LISP, QUOTATION, SMALLEXAMPLE, SMALLLISP, ENUMERATE, FTABLE, ITEM, ITEMIZE, ITEMX,
  TABLE, VTABLE, SYNINDEX, CINDEX, DEFCODEINDEX, DEFINDEX, FINDEX, KINDEX, PINDEX, TINDEX,
  VINDEX, PRINTINDEX, FOOTNOTE, UNBUILT_COUNT
};

template <int... Groups>
constexpr bool is_one_of(Handler handler, std::integer_sequence<int, Groups...>) {
  return ((handler == &unbuilt_handler<Groups>) || ...);
}

}  // namespace

#define U(group) &unbuilt_handler<group>

constexpr CommandEntry CommandTable[kCommandCount + 1] = {
    {"!", sentence_end_handler, false},
    {"'", literal_char_handler, false},
    {"*", line_break_handler, false},
    {".", sentence_end_handler, false},
    {":", colon_handler, false},
    {"?", sentence_end_handler, false},
    {"|", ignored_handler, false},
    {"@", literal_char_handler, false},
    {" ", literal_char_handler, false},
    {"\n", literal_char_handler, false},
    {"TeX", tex_handler, true},
    {"`", literal_char_handler, false},
    {"appendix", appendix_handler, false},
    {"appendixsection", appendixsec_handler, false},
    {"appendixsec", appendixsec_handler, false},
    {"appendixsubsec", appendixsubsec_handler, false},
    {"appendixsubsubsec", appendixsubsubsec_handler, false},
    {"asis", asis_handler, true},
    {"b", b_handler, true},
    {"br", br_handler, false},
    {"bullet", bullet_handler, true},
    {"bye", bye_handler, false},
    {"c", skip_line_handler, false},
    {"cartouche", cartouche_handler, false},
    {"center", center_handler, false},
    {"chapheading", chapheading_handler, false},
    {"chapter", chapter_handler, false},
    {"cindex", cindex_handler, false},
    {"cite", cite_handler, true},
    {"clear", clear_handler, false},
    {"code", code_handler, true},
    {"comment", skip_line_handler, false},
    {"contents", ignored_handler, false},
    {"copyright", copyright_handler, true},
    {"ctrl", ctrl_handler, true},
    {"defcodeindex", defcodeindex_handler, false},
    {"defindex", defindex_handler, false},
    {"dfn", dfn_handler, true},
    {"deffn", definition_handler, false},
    {"deffnx", definition_handler, false},
    {"defun", definition_handler, false},
    {"defunx", definition_handler, false},
    {"defmac", definition_handler, false},
    {"defmacx", definition_handler, false},
    {"defspec", definition_handler, false},
    {"defspecx", definition_handler, false},
    {"defvr", definition_handler, false},
    {"defvrx", definition_handler, false},
    {"defvar", definition_handler, false},
    {"defvarx", definition_handler, false},
    {"defopt", definition_handler, false},
    {"defoptx", definition_handler, false},
    {"deftypefn", definition_handler, false},
    {"deftypefnx", definition_handler, false},
    {"deftypefun", definition_handler, false},
    {"deftypefunx", definition_handler, false},
    {"deftypevr", definition_handler, false},
    {"deftypevrx", definition_handler, false},
    {"deftypevar", definition_handler, false},
    {"deftypevarx", definition_handler, false},
    {"defcv", definition_handler, false},
    {"defcvx", definition_handler, false},
    {"defivar", definition_handler, false},
    {"defivarx", definition_handler, false},
    {"defop", definition_handler, false},
    {"defopx", definition_handler, false},
    {"defmethod", definition_handler, false},
    {"defmethodx", definition_handler, false},
    {"deftypemethod", definition_handler, false},
    {"deftypemethodx", definition_handler, false},
    {"deftp", definition_handler, false},
    {"deftpx", definition_handler, false},
    {"display", display_handler, false},
    {"dots", dots_handler, true},
    {"dmn", ignored_handler, true},
    {"emph", emph_handler, true},
    {"end", end_handler, false},
    {"enumerate", enumerate_handler, false},
    {"equiv", equiv_handler, true},
    {"error", error_handler, true},
    {"example", example_handler, false},
    {"exdent", exdent_handler, false},
    {"expansion", expansion_handler, true},
    {"file", file_handler, true},
    {"findex", findex_handler, false},
    {"finalout", ignored_handler, false},
    {"flushleft", flushleft_handler, false},
    {"flushright", flushright_handler, false},
    {"format", format_handler, false},
    {"ftable", ftable_handler, false},
    {"group", group_handler, false},
    {"heading", heading_handler, false},
    {"headings", skip_line_handler, false},
    {"i", i_handler, true},
    {"iappendix", appendix_handler, false},
    {"iappendixsection", appendixsec_handler, false},
    {"iappendixsec", appendixsec_handler, false},
    {"iappendixsubsec", appendixsubsec_handler, false},
    {"iappendixsubsubsec", appendixsubsubsec_handler, false},
    {"ichapter", chapter_handler, false},
    {"ifclear", ifclear_handler, false},
    {"iffolio", iffolio_handler, false},
    {"ifset", ifset_handler, false},
    {"iftex", skip_ignored_block, false},
    {"ignore", skip_ignored_block, false},
    {"include", include_handler, false},
    {"folioref", folioref_handler, true},
    {"input", include_handler, false},
    {"isection", section_handler, false},
    {"isubsection", subsection_handler, false},
    {"isubsubsection", subsubsection_handler, false},
    {"item", item_handler, false},
    {"itemize", itemize_handler, false},
    {"itemx", itemx_handler, false},
    {"iunnumbered", unnumbered_handler, false},
    {"iunnumberedsec", unnumberedsec_handler, false},
    {"iunnumberedsubsec", unnumberedsubsec_handler, false},
    {"iunnumberedsubsubsec", unnumberedsubsubsec_handler, false},
    {"kbd", kbd_handler, true},
    {"key", key_handler, true},
    {"kindex", kindex_handler, false},
    {"lowersections", lowersections_handler, false},
    {"lisp", lisp_handler, false},
    {"macro", macro_handler, false},
    {"majorheading", majorheading_handler, false},
    {"math", math_handler, true},
    {"menu", menu_handler, false},
    {"minus", minus_handler, true},
    {"need", skip_line_handler, false},
    {"node", node_handler, false},
    {"noindent", noindent_handler, false},
    {"nwnode", node_handler, false},
    {"overfullrule", skip_line_handler, false},
    {"page", ignored_handler, false},
    {"pindex", pindex_handler, false},
    {"point", point_handler, true},
    {"print", print_handler, true},
    {"printindex", printindex_handler, false},
    {"pxref", pxref_handler, true},
    {"quotation", quotation_handler, false},
    {"r", r_handler, true},
    {"raisesections", raisesections_handler, false},
    {"ref", xref_handler, true},
    {"refill", refill_handler, false},
    {"result", result_handler, true},
    {"samp", samp_handler, true},
    {"sc", sc_handler, true},
    {"section", section_handler, false},
    {"set", set_handler, false},
    {"setchapternewpage", skip_line_handler, false},
    {"setchapterstyle", skip_line_handler, false},
    {"setfilename", setfilename_handler, false},
    {"settitle", settitle_handler, false},
    {"shortcontents", ignored_handler, false},
    {"shorttitlepage", skip_ignored_block, false},
    {"smallbook", skip_line_handler, false},
    {"smallexample", smallexample_handler, false},
    {"smalllisp", smalllisp_handler, false},
    {"sp", sp_handler, false},
    {"strong", strong_handler, true},
    {"subheading", subheading_handler, false},
    {"subsection", subsection_handler, false},
    {"subsubheading", subsubheading_handler, false},
    {"subsubsection", subsubsection_handler, false},
    {"summarycontents", ignored_handler, false},
    {"syncodeindex", synindex_handler, false},
    {"synindex", synindex_handler, false},
    {"t", t_handler, true},
    {"table", table_handler, false},
    {"tex", skip_ignored_block, false},
    {"tindex", tindex_handler, false},
    {"titlefont", titlefont_handler, true},
    {"titlepage", skip_ignored_block, false},
    {"titlespec", skip_ignored_block, false},
    {"today", today_handler, true},
    {"top", top_handler, false},
    {"unmacro", unmacro_handler, false},
    {"unnumbered", unnumbered_handler, false},
    {"unnumberedsec", unnumberedsec_handler, false},
    {"unnumberedsubsec", unnumberedsubsec_handler, false},
    {"unnumberedsubsubsec", unnumberedsubsubsec_handler, false},
    {"value", value_handler, true},
    {"var", var_handler, true},
    {"vindex", vindex_handler, false},
    {"vtable", vtable_handler, false},
    {"w", w_handler, true},
    {"xref", xref_handler, true},
    {"{", literal_char_handler, false},
    {"}", literal_char_handler, false},
    {"foliotop", obsolete_handler, false},
    {"foliounnumbered", obsolete_handler, false},
    {"foliounnumberedsec", obsolete_handler, false},
    {"foliounnumberedsubsec", obsolete_handler, false},
    {"foliounnumberedsubsubsec", obsolete_handler, false},
    {"folioappendix", obsolete_handler, false},
    {"folioappendixsec", obsolete_handler, false},
    {"folioappendixsubsec", obsolete_handler, false},
    {"folioappendixsubsubsec", obsolete_handler, false},
    {"foliochapter", obsolete_handler, false},
    {"foliosection", obsolete_handler, false},
    {"foliosubsection", obsolete_handler, false},
    {"foliosubsubsection", obsolete_handler, false},
    {"folioinclude", folioinclude_handler, false},
    {"footnote", footnote_handler, false},
    {"footnotestyle", footnotestyle_handler, false},
    {"paragraphindent", paragraphindent_handler, false},
    {nullptr, nullptr, false},
};

#undef U

bool is_unbuilt_handler(Handler handler) {
  return is_one_of(handler, std::make_integer_sequence<int, UNBUILT_COUNT>{});
}

// A name up to sixteen bytes long is told by two words that overlap: its
// first and last eight bytes, or four when it is shorter than eight, or its
// bytes themselves when shorter than four. Longer names are compared whole too.
struct NameWords {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
};

// The word of n bytes at p, as a load of them gives it.
constexpr std::uint64_t word_at(const char* p, std::size_t n) {
  if (!std::is_constant_evaluated()) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, n);
    return word;
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < n; i++) {
    const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << shift;
  }
  return word;
}

constexpr NameWords words_of(const char* p, std::size_t size) {
  if (size >= 8) return NameWords{word_at(p, 8), word_at(p + size - 8, 8)};
  if (size >= 4) return NameWords{word_at(p, 4), word_at(p + size - 4, 4)};
  if (size == 0) return NameWords{};
  // The first, middle and last bytes are all the bytes of a name of one to
  // three; read so, it takes no loop.
  const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
  const std::size_t middle = size / 2;
  return NameWords{byte(0) | byte(middle) << (8 * middle) | byte(size - 1) << (8 * (size - 1)), 0};
}

// Names are unique, so an index built once, as the program is compiled,
// finds what a walk in order would. A name's two words give its slot and,
// compared with a row's, mostly settle the lookup at once. The slots are an
// open-addressed table of row numbers, at most an eighth full.
class BuiltinIndex {
 public:
  constexpr BuiltinIndex() {
    std::uint16_t row = 0;
    for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++) {
      const std::string_view name(entry->name);
      const NameWords words = words_of(name.data(), name.size());
      rows_[row] = Row{words, name.size()};
      std::size_t slot = slot_of(words);
      while (slots_[slot] != 0) slot = (slot + 1) & kMask;
      slots_[slot] = static_cast<std::uint8_t>(++row);
    }
  }
  // Up to this size a name is told whole by its two words.
  static constexpr std::size_t kShortNameLimit = 16;
  static bool is_short(std::size_t size) { return size - 1 < kShortNameLimit; }

  // A name of one to kShortNameLimit bytes.
  const CommandEntry* find_short(std::string_view name) const {
    const std::size_t size = name.size();
    const NameWords words = words_of(name.data(), size);
    for (std::size_t slot = slot_of(words);; slot = (slot + 1) & kMask) {
      const std::size_t row = slots_[slot];
      if (row == 0) return nullptr;
      const Row& candidate = rows_[row - 1];
      if (candidate.words.head == words.head && candidate.words.tail == words.tail && candidate.size == size) {
        return &CommandTable[row - 1];
      }
    }
  }

  // Any other name, longer or empty, which few commands have: compared in full.
  const CommandEntry* find_long(std::string_view name) const {
    if (name.empty()) return nullptr;
    const NameWords words = words_of(name.data(), name.size());
    for (std::size_t slot = slot_of(words);; slot = (slot + 1) & kMask) {
      const std::size_t row = slots_[slot];
      if (row == 0) return nullptr;
      const CommandEntry& entry = CommandTable[row - 1];
      if (rows_[row - 1].size == name.size() && name == entry.name) return &entry;
    }
  }

 private:
  static constexpr unsigned kSlotBits = 11;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::size_t kMask = kSlots - 1;
  static_assert(kCommandCount * 8 <= kSlots, "the builtin index is kept at most an eighth full");
  // A row's number is that of its command's row in the table.
  struct Row {
    NameWords words;
    std::size_t size = 0;
  };
  // A name's slot, from its words alone: a name of another size with the
  // same words is told apart by the row's compare. The multiplier was
  // searched for once so that every built-in name of up to sixteen bytes
  // has its slot to itself and is found at the first probe; a table that
  // changes stays correct with it, only a probe or two slower.
  static constexpr std::uint64_t kSlotMultiplier = 0xB0A0D36939D2B5C3ULL;
  static constexpr std::size_t slot_of(NameWords words) {
    const std::uint64_t key = words.head ^ (words.tail >> 3);
    return static_cast<std::size_t>((key * kSlotMultiplier) >> (64 - kSlotBits));
  }

  std::array<Row, kCommandCount> rows_{};
  static_assert(kCommandCount < 256, "a slot holds a row's number in a byte");
  std::array<std::uint8_t, kSlots> slots_{};  // a row's number plus one; zero for an empty slot
};

constexpr BuiltinIndex kBuiltinIndex;

// Names that are no built-in command: an index command the document defined, or none.
[[gnu::noinline]] static const CommandEntry* lookup_user_command(const Converter& cv, std::string_view name) {
  const auto& users = cv.indices.user_command_index;
  if (auto found = users.find(name); found != users.end()) return found->second;
  return nullptr;
}

// A name that is no short one, kept out of the way of the short ones so that
// their look-up saves no registers.
[[gnu::noinline]] static const CommandEntry* lookup_other_command(const Converter& cv, std::string_view name) {
  if (const CommandEntry* builtin = kBuiltinIndex.find_long(name)) return builtin;
  return lookup_user_command(cv, name);
}

const CommandEntry* lookup_command(const Converter& cv, std::string_view name) {
  if (!BuiltinIndex::is_short(name.size())) return lookup_other_command(cv, name);
  if (const CommandEntry* builtin = kBuiltinIndex.find_short(name)) return builtin;
  return lookup_user_command(cv, name);
}

const char* command_name_of(Handler handler) {
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++) {
    if (entry->handler == handler) return entry->name;
  }
  return "NO_NAME!";
}
