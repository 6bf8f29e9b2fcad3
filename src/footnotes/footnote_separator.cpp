#include "footnotes/footnote_separator.h"

#include <string>

#include "converter.h"
#include "reader/expansion_bound.h"
#include "reader/plain_runs.h"

namespace {

// Where the word and the blank after it begin and end in the separator.
constexpr long kRunStart = 11;
constexpr long kRunEnd = 21;

}  // namespace

// The reader's steps for the separator: ten dashes one by one, a lone blank,
// the run "Footnotes ", ten dashes, and two newlines, each newline counted as
// a line of its own. In a menu the reader takes the first newline as the end
// of an entry; outside a fixed-width font it joins the dashes.
bool put_footnote_separator_directly(Converter& cv) {
  Input& in = cv.input;
  if (cv.references.menu_depth > 0 || in.abandoning_expansion || in.interpret_depth >= kMaxExpansionDepth ||
      cv.format.in_fixed_width_font == 0) {
    return false;
  }
  const std::string_view text = kFootnoteSeparator;
  const long length = static_cast<long>(text.size());
  if (plain_run_end(text.data(), length, kRunStart + 1) != kRunEnd) return false;
  count_source_text(cv, text.size());
  const int line = in.line;
  // The dashes and the lone blank are put as put_char would put them one by one.
  put_text_run(cv, text.substr(0, kRunStart));
  put_plain_run(cv, text.substr(kRunStart, kRunEnd - kRunStart));
  const std::size_t newlines = text.find('\n', kRunEnd);
  put_text_run(cv, text.substr(kRunEnd, newlines - kRunEnd));
  for (std::size_t i = newlines; i < text.size(); i++) {
    in.line++;
    put_char(cv, text[i]);
  }
  in.line = line;
  cv.reader.command_name = "not bye";
  return true;
}

void write_footnote_separator(Converter& cv) {
  end_paragraph(cv);
  // Raised, the reader keeps the dashes as typed.
  cv.format.in_fixed_width_font++;
  if (!put_footnote_separator_directly(cv)) interpret_text(cv, std::string(kFootnoteSeparator));
  cv.format.in_fixed_width_font--;
}
