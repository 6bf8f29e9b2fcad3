// The block commands that only open an insertion, and @end that closes one.
#pragma once

#include "reader/handler.h"

// Declares handlers of one common signature that work on the converter's stack of open insertions;
// their definitions use neither the phase nor the positions. An opening handler pushes one frame,
// and the end handler pops at most one.
struct Converter;

void quotation_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void example_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void smallexample_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void lisp_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void smalllisp_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void cartouche_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void format_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void display_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void group_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void flushleft_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void flushright_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void iffolio_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Takes the kind from the word on its line, so it also ends blocks that other handlers open, such
// as definitions and conditionals.
void end_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
