// The handler form shared by every command.
#pragma once

#include <cstdint>

struct Converter;

// A position or length in text that the input controls: never narrower than 64 bits.
using Pos = std::int64_t;

enum HandlerPhase { PHASE_OPEN = 0, PHASE_CLOSE = 1 };

// start and end are paragraph-buffer positions; they mean something at PHASE_CLOSE only.
using Handler = void (*)(Converter& cv, HandlerPhase phase, Pos start, Pos end);

struct CommandEntry {
  const char* name;
  Handler handler;
  bool braced;
};
