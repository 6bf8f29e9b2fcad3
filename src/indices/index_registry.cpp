#include "indices/index_registry.h"

#include "converter.h"

void reset_indices(Converter&) {}

void add_user_command(Converter& cv, const std::string& name, Handler handler, bool braced) {
  auto command = std::make_unique<UserCommand>();
  command->name = name;
  command->entry = CommandEntry{command->name.c_str(), handler, braced};
  // The first command of a name wins, as a search in order of addition would find it.
  cv.indices.user_command_index.emplace(command->name, &command->entry);
  cv.indices.user_commands.push_back(std::move(command));
}
