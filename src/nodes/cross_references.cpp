#include "nodes/cross_references.h"

#include "converter.h"
#include "nodes/node_table.h"
#include "nodes/references.h"
#include "reader/scanning.h"

namespace {

// Writes the jump of a cross reference; one within the document is recorded.
void write_cross_reference(Converter& cv) {
  const std::string node = read_reference_argument(cv);
  const std::string label = read_reference_argument(cv);
  const std::string title = read_reference_argument(cv);
  const std::string file = read_reference_argument(cv);
  const std::string manual = read_reference_argument(cv);
  const std::string& shown = !label.empty() ? label : !title.empty() ? title : node;

  const bool other_file = !file.empty() || !manual.empty();
  if (!other_file) add_reference(cv, node, cv.input.line, FOLLOWED_REFERENCE);
  emit_raw(cv, "{\\uldb ");
  interpret_text(cv, shown);
  emit_raw(cv, "}{\\v ");
  emit_context_id(cv, unquote_at_signs(node));
  if (other_file) {
    // The help compiler jumps into another help file by this suffix.
    emit_raw(cv, " @");
    emit_raw(cv, file);
    emit_raw(cv, ".hlp}");
  } else {
    emit_raw(cv, "}");
  }
}

}  // namespace

std::string read_reference_argument(Converter& cv) {
  Input& in = cv.input;
  std::string argument;
  read_balanced_up_to(cv, ",", argument);
  if (in.pos < in.len && in.text[in.pos] == ',') in.pos++;
  collapse_blanks(argument);
  return argument;
}

// At the close the read position is on the closing brace.
TOPICSMITH_HANDLER(xref_handler) {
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

TOPICSMITH_HANDLER(pxref_handler) {
  if (phase == PHASE_OPEN) {
    write_cross_reference(cv);
  } else {
    put_char(cv, '.');
  }
}

TOPICSMITH_HANDLER(folioref_handler) {
  if (phase != PHASE_OPEN) return;
  const std::string node = read_reference_argument(cv);
  const std::string label = read_reference_argument(cv);
  const std::string file = read_reference_argument(cv);
  interpret_text(cv, "*note " + label + ": (" + file + ")" + node);
}
