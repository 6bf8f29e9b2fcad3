// The handler form shared by every command.
#pragma once

struct Converter;

enum HandlerPhase { PHASE_OPEN = 0, PHASE_CLOSE = 1 };

// start and end are paragraph-buffer positions; they mean something at PHASE_CLOSE only.
using Handler = void (*)(Converter& cv, HandlerPhase phase, int start, int end);

struct CommandEntry {
  const char* name;
  Handler handler;
  bool braced;
};
