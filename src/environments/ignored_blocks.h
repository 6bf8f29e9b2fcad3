// Blocks meant only for other output forms (@iftex, @ignore, @tex, the title
// pages), skipped unread.
#pragma once

#include "reader/handler.h"

struct Converter;

// Skips through the first line that begins "@end NAME", NAME being the command
// that opened the block; such blocks do not nest.
void skip_ignored_block(Converter& cv, HandlerPhase phase, Pos start, Pos end);
