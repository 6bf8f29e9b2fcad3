#include "output/topic_framing.h"

#include <array>

#include "converter.h"

namespace {

// Letters and digits stand for themselves in a context string; all else is '_'.
constexpr std::array<char, 256> kContextBytes = [] {
  std::array<char, 256> bytes{};
  for (int c = 0; c < 256; c++) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    bytes[static_cast<std::size_t>(c)] = alnum ? static_cast<char>(c) : '_';
  }
  return bytes;
}();

bool is_context_whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Writes the context string of name at out, which has room for the whole
// name (an id is never longer), and returns its end.
char* write_context_id(std::string_view name, char* out) {
  const char* next = name.data();
  const char* const end = next + name.size();
  while (next < end) {
    const char c = *next++;
    *out++ = kContextBytes[static_cast<unsigned char>(c)];
    // A name broken over lines: one '_' for the break and its indentation.
    if (c == '\n') {
      while (next < end && is_context_whitespace(*next)) next++;
    }
  }
  return out;
}

}  // namespace

std::string make_context_id(std::string_view name) {
  std::string id(name.size(), '\0');
  id.resize(static_cast<std::size_t>(write_context_id(name, id.data()) - id.data()));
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

void emit_context_id(Converter& cv, std::string_view name) {
  ByteBuffer& buffer = cv.output.paragraph_buffer;
  if (buffer.holds(name.data())) {
    emit_raw(cv, make_context_id(name));
    return;
  }
  buffer.keep_written(write_context_id(name, buffer.make_room(name.size())));
}

void emit_hotspot(Converter& cv, const std::string* label, const std::string* node) {
  const std::string* target = node != nullptr ? node : label;
  emit_raw(cv, "{\\uldb ");
  if (label != nullptr && !label->empty()) {
    emit_escaped(cv, *label);
  } else if (node != nullptr) {
    emit_escaped(cv, *node);
  }
  emit_raw(cv, "}{\\v ");
  // A context string is letters, digits and '_': nothing in it needs an escape.
  if (target != nullptr) emit_context_id(cv, *target);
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
  emit_context_id(cv, name);
  emit_raw(cv, "}\n");
  if (cv.settings.browse_sequences) write_browse_footnote(cv);
}
