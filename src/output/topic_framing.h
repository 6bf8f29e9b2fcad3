// Help topics: the topic header, context strings and jump hotspots.
#pragma once

#include <string>
#include <string_view>

struct Converter;

struct TopicFraming {
  // Set by a topic header; the first section title of the topic takes it back.
  int topic_title_pending = 0;
  // Topic headers written in this file: the browse sequence code of the next is one more.
  long topics_written = 0;
};

// Five digits keep the codes sorting in reading order; past this many topics
// they take more, and the help compiler sorts them as text.
inline constexpr long kBrowseCodeTopics = 99999;

void write_topic_header(Converter& cv, std::string_view name, std::string_view next,
                        std::string_view prev, std::string_view up);
// The context string of a node name: letters and digits kept, all else '_'.
std::string make_context_id(std::string_view name);
// Write the context string of name at out, which has room for the whole
// name (an id is never longer), and return its end: write_context_id takes
// blocks of bytes at once, write_context_id_bytewise one byte at a time, as
// the other must equal.
char* write_context_id(std::string_view name, char* out);
char* write_context_id_bytewise(std::string_view name, char* out);
void emit_context_id(Converter& cv, std::string_view name);
// A jump: the label double-underlined, then the hidden context string.
// A null label or node is passed as nullptr.
void emit_hotspot(Converter& cv, const std::string* label, const std::string* node);
