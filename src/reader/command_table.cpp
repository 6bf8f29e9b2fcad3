// The command table, in its stored order. The order matters to command_name_of,
// which names a shared handler after its first row.
#include "reader/command_table.h"

#include <iterator>
#include <string_view>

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
#include "reader/command_index.h"
#include "reader/macros.h"

// Each row gives a name, its handler and whether the command takes its argument in braces. The
// array is constexpr so that the index below can be built from it during compilation, and the
// extern declaration in the header, seen first, is what gives it external linkage despite that.
// Rows that share a handler are aliases, and the first of them supplies the name command_name_of
// reports: "ref" stands before "xref", so xref_handler is called "ref". Names must be unique,
// since the index would find only the earlier of two equal rows. The null row must stay last, as
// walks over the table stop there.
constexpr CommandEntry CommandTable[] = {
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

// Leaves out the closing null row: 207 array elements give 206 commands. The index builds a
// string_view from each row it is given, which a null name would not allow. Being derived from the
// array, the count follows when rows are added or removed.
constexpr std::size_t kCommandCount = std::size(CommandTable) - 1;

namespace {

// Built while compiling, so no start-up code runs and no look-up can come before the index is
// ready. It holds a pointer to CommandTable and row numbers into it, so what it finds are the
// table's own rows and not copies.
constexpr CommandIndex kCommandIndex(CommandTable, kCommandCount);
// Probing goes from slot to slot until it meets the name or an empty slot, so empty slots are what
// end the search for an unknown name. With 2048 slots this bound allows 256 rows; the present 206
// need 206 * 8 = 1648. Keeping the index this sparse also keeps the runs of taken slots short when
// names do clash.
static_assert(kCommandCount * 8 <= CommandIndex::kSlots, "the command index is kept at most an eighth full");
// A slot stores the row's number plus one, with zero kept for an empty slot. Row 254 is stored as
// 255, the largest value a byte holds; row 255 would be stored as 256, which wraps to zero and
// would read as empty. This bound is one row tighter than the one above.
static_assert(kCommandCount <= CommandIndex::kMaxRows, "a slot holds a row's number in a byte");

// Names that are no built-in command: an index command the document defined, or none.
[[gnu::noinline]] const CommandEntry* lookup_user_command(const Converter& cv, std::string_view name) {
  // Bound by reference, so that looking up a name does not copy the map of the document's own
  // commands.
  const auto& users = cv.indices.user_command_index;
  // Callers come here only after the built-in index has missed, so null from here means that the
  // name is unknown altogether.
  if (auto found = users.find(name); found != users.end()) return found->second;
  return nullptr;
}

// A name that is no short one, kept out of the way of the short ones so that
// their look-up saves no registers.
[[gnu::noinline]] const CommandEntry* lookup_other_command(const Converter& cv, std::string_view name) {
  // Two kinds of name arrive here: empty ones, for which find_long returns null at once, and those
  // above sixteen bytes. The two words of a long name leave out its middle: for the 17 bytes of
  // "setchapternewpage" they cover "setchapt" and "rnewpage" but not the "e" between. A name that
  // differs only there gets the same slot, and so find_long compares the whole text.
  if (const CommandEntry* builtin = kCommandIndex.find_long(name)) return builtin;
  // The document's commands may have long names too, so a miss among the built-in ones is not yet
  // the answer.
  return lookup_user_command(cv, name);
}

}  // namespace

// Built-in names are tried before those the document defined, whatever their length, so a
// document's entry under a built-in name is not reached from here. Matching is exact: case counts,
// and name needs no terminating null, since only its own size bytes are read.
const CommandEntry* lookup_command(const Converter& cv, std::string_view name) {
  // The test also sends an empty name this way: size - 1 wraps round to the largest std::size_t,
  // which is not below sixteen. find_short relies on this, as it takes names of one to sixteen
  // bytes only.
  if (!CommandIndex::is_short(name.size())) return lookup_other_command(cv, name);
  // Up to sixteen bytes the two words and the size settle the match, so no text is compared. The
  // size is needed because words can agree between lengths: "aaaa" and "aaaaa" both give "aaaa"
  // twice.
  if (const CommandEntry* builtin = kCommandIndex.find_short(name)) return builtin;
  // This repeats the last step of lookup_other_command rather than calling it, since the name is
  // known to be short and find_long would be a wasted search.
  return lookup_user_command(cv, name);
}

// Goes from a handler back to a name by walking the rows, as the index is keyed by name only. The
// cost grows with the table, unlike that of lookup_command. The text returned is a string literal,
// so it stays valid for the whole run and the caller must not free it.
const char* command_name_of(Handler handler) {
  // The null row ends the walk before its handler is compared, so asking for a null handler does
  // not return that row's null name.
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++) {
    // The first match wins, which makes the stored order visible to callers: definition_handler
    // stands in every row from "deffn" to "deftpx" and is reported as "deffn" for them all.
    // Putting an alias in front of that first row would change the reported name.
    if (entry->handler == handler) return entry->name;
  }
  // Reached for a handler that stands in no row. Callers get printable text and need no check for
  // null.
  return "NO_NAME!";
}
