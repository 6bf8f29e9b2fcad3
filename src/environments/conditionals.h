// Variables (@set, @clear, -D, -U) and the conditionals that test them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "reader/handler.h"

struct Converter;

enum VariableAction { VARIABLE_SET = 1, VARIABLE_CLEAR = 2, VARIABLE_IFSET = 3, VARIABLE_IFCLEAR = 4 };

struct Variables {
  // A name has at most one entry, so a map holds the whole store.
  std::unordered_map<std::string, std::string> variables;
  // The lines of the document that reported an unset @value, with the name:
  // a heading or an index entry is read more than once, its line reports a
  // name once.
  std::unordered_set<std::string> unset_values_reported;
};

void variable_set(Converter& cv, const std::string& name, const std::string& value);
void variable_clear(Converter& cv, const std::string& name);
// The value of a variable, or null when it is not set.
const std::string* variable_value(const Converter& cv, const std::string& name);
// The common body of @set, @clear, @ifset, @ifclear and of -D and -U.
// option is the option letter when the text comes from the command line, else 0.
void variable_command(Converter& cv, VariableAction action, const std::string& text, char option = 0);

// Skips the lines of a false @ifset or @ifclear block through its matching
// "@end WORD" line; only blocks of the same word nest.
void skip_false_conditional(Converter& cv, std::string_view word);

void set_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void clear_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void ifset_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void ifclear_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// @value{NAME}: the variable's value, read as markup.
void value_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
