// Sectioning and heading commands: a bold heading, and the topic's title
// when it is the first heading after a topic header.
#pragma once

#include <string_view>

#include "reader/handler.h"

struct Converter;

struct SectionLevel {
  const char* name;  // without the at sign; null ends the table
  int level;         // 1 top, 2 chapter, ..., 5 deepest
};

// In the order in which a suggestion takes the first row of a level.
extern const SectionLevel section_table[];

// The level (0..5) of the sectioning command that begins text, passing over
// blank, comment and index-entry lines, or -1.
int section_level_at(const Converter& cv, std::string_view text);
// Writes the rest of the line as a heading (and the pending topic title).
void write_heading(Converter& cv);

// The 31 sectioning and heading commands all write a heading; each family
// of them ("chapter" and "ichapter") has its handler.
void chapter_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void section_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void subsection_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void subsubsection_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void unnumbered_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void unnumberedsec_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void unnumberedsubsec_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void unnumberedsubsubsec_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void appendix_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void appendixsec_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void appendixsubsec_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void appendixsubsubsec_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void majorheading_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void chapheading_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void heading_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void subheading_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void subsubheading_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void raisesections_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void lowersections_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
