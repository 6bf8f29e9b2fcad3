#include "output/topic_framing.h"

#include "converter.h"

static bool is_ascii_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

static bool is_context_whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string make_context_id(std::string_view name) {
  // Written through a pointer into room for the whole name: an id is never longer.
  std::string id(name.size(), '\0');
  char* out = id.data();
  for (std::size_t i = 0; i < name.size(); i++) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '\n') {
      // A name broken over lines: one '_' for the break and its indentation.
      *out++ = '_';
      while (i + 1 < name.size() && is_context_whitespace(name[i + 1])) i++;
      continue;
    }
    *out++ = is_ascii_alnum(c) ? static_cast<char>(c) : '_';
  }
  id.resize(static_cast<std::size_t>(out - id.data()));
  return id;
}

// Every topic, in the order written, is one step of a single browse sequence.
static void write_browse_footnote(Converter& cv) {
  const long place = ++cv.topic.topics_written;
  if (place == kBrowseCodeTopics + 1) {
    report_warning(cv, "Browse sequence codes pass %ld topics; the help compiler will not keep their order",
                   kBrowseCodeTopics);
  }
  emit_rawf(cv, "+{\\footnote browse:%05ld}\n", place);
}

void emit_context_id(Converter& cv, std::string_view name) { emit_raw(cv, make_context_id(name)); }

void emit_hotspot(Converter& cv, const std::string* label, const std::string* node) {
  const std::string* target = node != nullptr ? node : label;
  emit_raw(cv, "{\\uldb ");
  if (label != nullptr && !label->empty()) {
    emit_escaped(cv, *label);
  } else if (node != nullptr) {
    emit_escaped(cv, *node);
  }
  emit_raw(cv, "}{\\v ");
  if (target != nullptr) emit_escaped(cv, make_context_id(*target));
  emit_raw(cv, "}");
}

void write_topic_header(Converter& cv, std::string_view name, std::string_view next,
                        std::string_view prev, std::string_view up) {
  // One title belongs to one topic: a title no heading took does not carry over.
  cv.topic.topic_title_pending = 1;
  const std::string next_name(next), prev_name(prev), up_name(up);
  emit_raw(cv, "\\page\\pard Node: {\\b ");
  emit_escaped(cv, name);
  emit_raw(cv, "}, \\keepn Next: ");
  emit_hotspot(cv, nullptr, &next_name);
  emit_raw(cv, ", Prev: ");
  emit_hotspot(cv, nullptr, &prev_name);
  emit_raw(cv, ", Up: ");
  emit_hotspot(cv, nullptr, &up_name);
  emit_raw(cv, "\\line\n");
  emit_raw(cv, "K{\\footnote K ");
  emit_escaped(cv, name);
  emit_raw(cv, "}\n");
  emit_raw(cv, "#{\\footnote ");
  emit_escaped(cv, make_context_id(name));
  emit_raw(cv, "}\n");
  if (cv.settings.browse_sequences) write_browse_footnote(cv);
}
