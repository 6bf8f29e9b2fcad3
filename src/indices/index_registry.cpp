#include "indices/index_registry.h"

#include "converter.h"
#include "output/paragraph_buffer.h"
#include "output/paragraph_format.h"
#include "reader/scanning.h"

namespace {

// The position that holds an index of this name, or -1.
int position_of(const Indices& indices, std::string_view name) {
  auto found = indices.index_positions.find(name);
  return found == indices.index_positions.end() ? -1 : found->second;
}

IndexDef* def_at(Indices& indices, int position) {
  if (position < 0 || position >= indices.index_def_count) return nullptr;
  return indices.index_defs[static_cast<std::size_t>(position)].get();
}

EntryList& list_at(Indices& indices, int slot) { return indices.index_lists[static_cast<std::size_t>(slot)]; }

// Moves every entry of from to the end of to; each entry stays in one list.
void join_lists(EntryList& from, EntryList& to) {
  if (from.head == nullptr) return;
  if (to.head == nullptr) {
    to.head = from.head;
  } else {
    to.tail->next = from.head;
  }
  to.tail = from.tail;
  to.count += from.count;
  from = EntryList{};
}

void skip_blanks_in_line(Converter& cv) {
  Input& in = cv.input;
  while (in.pos < in.len && (in.text[in.pos] == ' ' || in.text[in.pos] == '\t')) in.pos++;
}

}  // namespace

void reset_indices(Converter& cv) {
  Indices& indices = cv.indices;
  for (auto& def : indices.index_defs) def.reset();
  for (EntryList& list : indices.index_lists) list = EntryList{};
  indices.index_positions.clear();
  indices.free_positions = {};
  for (int position = 0; position < indices.index_def_count; position++) indices.free_positions.push(position);
  indices.entry_store.clear();
  indices.entry_texts.clear();
  indices.entry_node_names.clear();
  indices.next_sequence = 0;
  for (int index = 0; index < BUILTIN_INDEX_COUNT; index++) {
    register_index(cv, kBuiltinIndexNames[index], index == FN_INDEX ? 1 : 0);
  }
}

IndexDef* lookup_index_def(Converter& cv, const std::string& name) {
  Indices& indices = cv.indices;
  const IndexDef* def = def_at(indices, position_of(indices, name));
  return def == nullptr ? nullptr : def_at(indices, def->list_slot);
}

EntryList& index_list_of(Converter& cv, const IndexDef& def) { return list_at(cv.indices, def.list_slot); }

void register_index(Converter& cv, const std::string& name, int code_font) {
  Indices& indices = cv.indices;
  if (int old = position_of(indices, name); old >= 0) {
    // Its entries stay in the store until the reset; no list reaches them.
    indices.index_defs[static_cast<std::size_t>(old)].reset();
    list_at(indices, old) = EntryList{};
    indices.index_positions.erase(name);
    indices.free_positions.push(old);
  }
  int position;
  if (!indices.free_positions.empty()) {
    position = indices.free_positions.top();
    indices.free_positions.pop();
  } else {
    position = indices.index_def_count++;
    indices.index_defs.emplace_back();
    indices.index_lists.emplace_back();
  }
  auto def = std::make_unique<IndexDef>();
  def->name = name;
  def->list_slot = position;
  def->code_font = code_font;
  indices.index_defs[static_cast<std::size_t>(position)] = std::move(def);
  list_at(indices, position) = EntryList{};
  indices.index_positions.emplace(name, position);
  for (std::size_t k = 0; k < kBuiltinIndexNames.size(); k++) {
    if (name == kBuiltinIndexNames[k]) indices.builtin_positions[k] = position;
  }
}

// record_index_entry with the name looked up already: def is null when there is no such index.
static void record_entry_in(Converter& cv, IndexDef* def, std::string_view name);

namespace {

// lookup_index_def for the name that stands at position.
IndexDef* index_def_at_position(Indices& indices, int position) {
  const IndexDef* def = def_at(indices, position);
  return def == nullptr ? nullptr : def_at(indices, def->list_slot);
}

// An entry of one of the indices every file has.
void record_builtin_entry(Converter& cv, BuiltinIndex index) {
  Indices& indices = cv.indices;
  record_entry_in(cv, index_def_at_position(indices, indices.builtin_positions[index]), kBuiltinIndexNames[index]);
}

}  // namespace

void record_index_entry(Converter& cv, const std::string& name) {
  record_entry_in(cv, lookup_index_def(cv, name), name);
}

static void record_entry_in(Converter& cv, IndexDef* def, std::string_view name) {
  // The command's own line, also when its line is the last and has no newline.
  const int line = cv.input.line;
  Indices& indices = cv.indices;
  std::string& text = indices.line_scratch;
  read_line_argument(cv, text);
  mark_line_start(cv);
  if (def == nullptr) {
    report_located_error(cv, "Unknown index reference `%s'", std::string(name).c_str());
    return;
  }
  IndexEntry& entry = indices.entry_store.add();
  entry.text = indices.entry_texts.keep(text);
  if (cv.nodes.has_current_node) entry.node_name = indices.entry_node_names.keep(cv.nodes.current_node_name);
  entry.code_font = def->code_font;
  entry.line = line;
  entry.sequence = indices.next_sequence++;
  EntryList& list = index_list_of(cv, *def);
  entry.next = list.head;
  list.head = &entry;
  if (list.tail == nullptr) list.tail = &entry;
  list.count++;

  // The keyword makes the topic findable by the words the printed index
  // shows for the entry, read with the values and macros as they stand here.
  entry.is_plain = is_its_own_plain_text(entry.text);
  std::string_view keyword = entry.text;
  if (!entry.is_plain) {
    plain_entry_text_by_reading(cv, entry.text, entry.code_font != 0, 0, indices.keyword_scratch);
    keyword = indices.keyword_scratch;
  }
  if (keyword.empty()) return;
  emit_raw(cv, "K{\\footnote K ");
  emit_escaped(cv, keyword);
  emit_raw(cv, "}\n");
}

void add_user_command(Converter& cv, const std::string& name, Handler handler, bool braced) {
  auto command = std::make_unique<UserCommand>();
  command->name = name;
  command->entry = CommandEntry{command->name.c_str(), handler, braced};
  // The first command of a name wins, as a search in order of addition would find it.
  cv.indices.user_command_index.emplace(command->name, &command->entry);
  cv.indices.user_commands.push_back(std::move(command));
}

void cindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { record_builtin_entry(cv, CP_INDEX); }
void findex_handler(Converter& cv, HandlerPhase, Pos, Pos) { record_builtin_entry(cv, FN_INDEX); }
void vindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { record_builtin_entry(cv, VR_INDEX); }
void kindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { record_builtin_entry(cv, KY_INDEX); }
void pindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { record_builtin_entry(cv, PG_INDEX); }
void tindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { record_builtin_entry(cv, TP_INDEX); }

void user_index_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string name = cv.reader.command_name;
  if (name.size() >= 5) name.resize(name.size() - 5);
  record_index_entry(cv, name);
}

void new_index_handler(Converter& cv, int code_font) {
  std::string name;
  read_line_argument(cv, name);
  if (lookup_index_def(cv, name) != nullptr) {
    report_located_error(cv, "Index `%s' already exists", name.c_str());
    return;
  }
  add_user_command(cv, name + "index", user_index_handler, false);
  register_index(cv, name, code_font);
}

void defindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { new_index_handler(cv, 0); }
void defcodeindex_handler(Converter& cv, HandlerPhase, Pos, Pos) { new_index_handler(cv, 1); }

void synindex_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string first, second;
  skip_blanks_in_line(cv);
  read_up_to_in_line(cv, " ", first);
  skip_blanks_in_line(cv);
  read_up_to_in_line(cv, " ", second);
  // The rest of the line stays to be read as text.

  Indices& indices = cv.indices;
  const IndexDef* first_def = def_at(indices, position_of(indices, first));
  const IndexDef* second_def = def_at(indices, position_of(indices, second));
  IndexDef* first_target = first_def == nullptr ? nullptr : def_at(indices, first_def->list_slot);
  const IndexDef* second_target = second_def == nullptr ? nullptr : def_at(indices, second_def->list_slot);
  if (first_target == nullptr || second_target == nullptr) {
    report_located_error(cv, "Unknown index reference");
    return;
  }
  // The entries made so far join the list that both names print from now on.
  // Indices that already share a list move nothing, so no list joins itself.
  const int from = first_target->list_slot, to = second_target->list_slot;
  if (from == to) return;
  join_lists(list_at(indices, from), list_at(indices, to));
  first_target->list_slot = to;
}
