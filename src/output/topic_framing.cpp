#include "output/topic_framing.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// Maps the eight bytes at in to their context bytes at out, unless one of
// them is a newline, whose indentation the map cannot drop: then false, with
// nothing written.
bool map_eight_context_bytes(const char* in, char* out) {
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))) != 0) return false;
  // Bytes above 127 compare as negative: neither letters nor digits.
  const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                       _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), folded));
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                      _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), bytes));
  const __m128i kept = _mm_or_si128(letter, digit);
  const __m128i mapped =
      _mm_or_si128(_mm_and_si128(kept, bytes), _mm_andnot_si128(kept, _mm_set1_epi8('_')));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), mapped);
  return true;
}
#endif

// How many leading bytes of name map byte for byte, none of them a newline,
// written at out already: eight at a time, the last eight overlapping the
// ones before where the length is no multiple of eight.
std::size_t map_context_bytes_in_blocks(std::string_view name, char* out) {
#ifdef __SSE2__
  const std::size_t size = name.size();
  if (size < 8) return 0;
  std::size_t done = 0;
  while (done + 8 <= size) {
    if (!map_eight_context_bytes(name.data() + done, out + done)) return done;
    done += 8;
  }
  if (done < size && map_eight_context_bytes(name.data() + size - 8, out + size - 8)) done = size;
  return done;
#else
  (void)name;
  (void)out;
  return 0;
#endif
}

}  // namespace

char* write_context_id_bytewise(std::string_view name, char* out) {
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

// Most names hold no newline: their bytes map one for one, in blocks; the
// bytes from the first block with a newline on are taken one by one.
char* write_context_id(std::string_view name, char* out) {
  const std::size_t mapped = map_context_bytes_in_blocks(name, out);
  return write_context_id_bytewise(name.substr(mapped), out + mapped);
}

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

// A jump labelled with the name of the node it goes to.
static void emit_node_hotspot(Converter& cv, std::string_view node) {
  emit_raw(cv, "{\\uldb ");
  emit_escaped(cv, node);
  emit_raw(cv, "}{\\v ");
  emit_context_id(cv, node);
  emit_raw(cv, "}");
}

// A pointer to a node of another file, "(DIR)" or "(file)node", names a topic
// that this help file lacks: its name is shown, not made a jump.
static void emit_pointer(Converter& cv, std::string_view node) {
  if (node.starts_with('(')) {
    emit_escaped(cv, node);
  } else {
    emit_node_hotspot(cv, node);
  }
}

void emit_hotspot(Converter& cv, const std::string* label, const std::string* node) {
  if ((label == nullptr || label->empty()) && node != nullptr) {
    emit_node_hotspot(cv, *node);
    return;
  }
  const std::string* target = node != nullptr ? node : label;
  emit_raw(cv, "{\\uldb ");
  if (label != nullptr && !label->empty()) emit_escaped(cv, *label);
  emit_raw(cv, "}{\\v ");
  // A context string is letters, digits and '_': nothing in it needs an escape.
  if (target != nullptr) emit_context_id(cv, *target);
  emit_raw(cv, "}");
}

void write_topic_header(Converter& cv, std::string_view name, std::string_view next,
                        std::string_view prev, std::string_view up) {
  // One title belongs to one topic: a title no heading took does not carry over.
  cv.topic.topic_title_pending = 1;
  emit_raw(cv, "\\page\\pard Node: {\\b ");
  emit_escaped(cv, name);
  emit_raw(cv, "}, \\keepn Next: ");
  emit_pointer(cv, next);
  emit_raw(cv, ", Prev: ");
  emit_pointer(cv, prev);
  emit_raw(cv, ", Up: ");
  emit_pointer(cv, up);
  emit_raw(cv, "\\line\n");
  emit_raw(cv, "K{\\footnote K ");
  emit_escaped(cv, name);
  emit_raw(cv, "}\n");
  emit_raw(cv, "#{\\footnote ");
  emit_context_id(cv, name);
  emit_raw(cv, "}\n");
  if (cv.settings.browse_sequences) write_browse_footnote(cv);
}
