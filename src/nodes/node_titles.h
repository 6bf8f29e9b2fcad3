// The title of each node's topic, as plain text, for the contents file and
// the help project: taken from the paragraph buffer as the title is written.
#pragma once

#include "reader/handler.h"

struct Converter;

struct NodeTitleStart {
  Pos position = 0;
  long paragraphs_flushed = 0;
};

// Where the title footnote's text begins in the paragraph buffer.
NodeTitleStart begin_node_title(const Converter& cv);
// Gives the node of the last topic header the text written since start, once.
void keep_node_title(Converter& cv, NodeTitleStart start);
