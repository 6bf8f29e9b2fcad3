// The Converter: all state of one program run, one member per subsystem.
// A fresh Converter is a fresh run; nothing lives outside it.
#pragma once

#include "driver/convert_file.h"
#include "driver/diagnostics.h"
#include "driver/settings.h"
#include "environments/conditionals.h"
#include "environments/insertions.h"
#include "environments/lists.h"
#include "footnotes/footnotes.h"
#include "indices/index_registry.h"
#include "nodes/node_table.h"
#include "nodes/references.h"
#include "output/paragraph_buffer.h"
#include "output/paragraph_format.h"
#include "output/topic_framing.h"
#include "platform.h"
#include "reader/input_sources.h"
#include "reader/macros.h"
#include "reader/reader.h"

struct Converter {
  explicit Converter(Platform& p) : platform(p) {}
  // Copying is deleted because run_program registers the object's address as the active converter,
  // and a copy would be a second set of state that nothing registered.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Held by reference and not owned, so the Platform must outlive the Converter.
  Platform& platform;
  Settings settings;
  Diagnostics diagnostics;
  Document document;
  Input input;
  Reader reader;
  Macros macros;
  Output output;
  ParagraphFormat format;
  TopicFraming topic;
  Insertions insertions;
  Enumeration enumeration;
  Variables variables;
  NodeTable nodes;
  References references;
  Indices indices;
  Footnotes footnotes;
};

// The text goes into the paragraph buffer as it stands, with no escaping here, so the caller must
// pass valid RTF. It reaches the output stream when the paragraph is flushed.
inline void emit_raw(Converter& cv, std::string_view text) { cv.output.paragraph_buffer.append(text); }
