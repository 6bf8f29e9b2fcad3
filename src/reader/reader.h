// The reader loop: text goes to the output engine, "@" starts a command,
// braces open and close the arguments of braced commands.
#pragma once

#include <string>
#include <vector>

#include "reader/brace_stack.h"
#include "reader/command_name.h"
#include "reader/handler.h"

struct Converter;

struct Reader {
  CommandName command_name;
  BraceStack brace_frames;
  // Frames below the floor belong to the text around a printed index entry:
  // the entry's own braces may not close them.
  std::size_t brace_floor = 0;
};

void run_reader(Converter& cv);
void dispatch_command(Converter& cv);
std::string scan_command_name(Converter& cv);
bool is_single_char_command(char c);

void expect_open_brace(Converter& cv, Handler handler);
void push_brace_frame(Converter& cv, Handler handler, Pos start);
void close_brace_frame(Converter& cv);
void close_unclosed_braces(Converter& cv);
// Reports and closes the frames above floor, newest first.
void close_braces_above(Converter& cv, std::size_t floor);
void clear_brace_stack(Converter& cv);
void stray_brace_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
