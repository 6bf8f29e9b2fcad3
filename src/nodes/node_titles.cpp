#include "nodes/node_titles.h"

#include "converter.h"
#include "output/plain_text.h"

NodeTitleStart begin_node_title(const Converter& cv) {
  return NodeTitleStart{paragraph_length(cv), cv.output.paragraphs_flushed};
}

void keep_node_title(Converter& cv, NodeTitleStart start) {
  NodeTable& nodes = cv.nodes;
  const long index = nodes.titled_node;
  nodes.titled_node = -1;
  if (index < 0 || static_cast<std::size_t>(index) >= nodes.node_table.size()) return;
  // Only the files beside the RTF file read titles; without them none is kept.
  if (!cv.settings.contents_file && !cv.settings.help_project && !cv.settings.html_help) return;
  const ByteBuffer& buffer = cv.output.paragraph_buffer;
  const Pos length = paragraph_length(cv);
  // A title whose beginning has left the buffer keeps what is still there.
  Pos from = start.position;
  if (cv.output.paragraphs_flushed != start.paragraphs_flushed || from > length) from = 0;
  NodeEntry& node = nodes.node_table[static_cast<std::size_t>(index)];
  node.title = rtf_to_plain_text(
      std::string_view(buffer.data() + from, static_cast<std::size_t>(length - from)));
  node.has_title = true;
}
