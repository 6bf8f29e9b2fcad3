// The indices of a document, and the commands that @defindex adds.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/handler.h"

struct Converter;

struct UserCommand {
  std::string name;
  CommandEntry entry;
};

struct Indices {
  // Commands added while documents are read; they live for the whole run.
  std::vector<std::unique_ptr<UserCommand>> user_commands;
  std::unordered_map<std::string_view, const CommandEntry*> user_command_index;
  bool index_printing = false;  // while @printindex writes its entries
};

void reset_indices(Converter& cv);
void add_user_command(Converter& cv, const std::string& name, Handler handler, bool braced);
