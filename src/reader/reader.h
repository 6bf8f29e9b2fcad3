// The reader loop: text goes to the output engine, "@" starts a command,
// braces open and close the arguments of braced commands.
#pragma once

#include <string>
#include <vector>

#include "reader/brace_stack.h"
#include "reader/handler.h"

struct Converter;

struct Reader {
  std::string command_name;
  BraceStack brace_frames;
};

void run_reader(Converter& cv);
void dispatch_command(Converter& cv);
std::string scan_command_name(Converter& cv);
bool is_single_char_command(char c);

void expect_open_brace(Converter& cv, Handler handler);
void push_brace_frame(Converter& cv, Handler handler, Pos start);
void close_brace_frame(Converter& cv);
void close_unclosed_braces(Converter& cv);
void clear_brace_stack(Converter& cv);
void stray_brace_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
