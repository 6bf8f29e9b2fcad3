// The indices of a document: the registry of index names, their entry lists,
// the index commands, and the commands that @defindex adds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "indices/entry_store.h"
#include "indices/plain_entry_text.h"
#include "name_hash.h"
#include "reader/handler.h"

struct Converter;

struct UserCommand {
  std::string name;
  CommandEntry entry;
};

// The indices every file has: programs, functions, concepts, variables, data
// types and keystrokes, each at its place in kBuiltinIndexNames.
enum BuiltinIndex { PG_INDEX, FN_INDEX, CP_INDEX, VR_INDEX, TP_INDEX, KY_INDEX, BUILTIN_INDEX_COUNT };

struct IndexDef {
  std::string name;   // compared exactly
  int list_slot = 0;  // position of the list its entries go to; changed by @synindex
  int code_font = 0;  // 1: @printindex runs the entries inside @code
};

struct IndexEntry {
  IndexEntry* next = nullptr;  // the next entry of the same list
  std::string_view text;       // the command's line, trimmed, not interpreted: @printindex reads it
  // The current node when the entry was made; null before the first node.
  const std::string* node_name = nullptr;
  int code_font = 0;
  int line = 0;                // the line of the index command
  std::uint64_t sequence = 0;  // order of making: equal texts print in this order
  bool is_plain = false;       // the text is its own plain text (is_its_own_plain_text)
};

// An entry list, newest first; the tail lets @synindex join two lists at once.
struct EntryList {
  IndexEntry* head = nullptr;
  IndexEntry* tail = nullptr;
  std::size_t count = 0;
};

struct Indices {
  // A null element is a free position; index_lists runs parallel to index_defs.
  std::vector<std::unique_ptr<IndexDef>> index_defs;
  std::vector<EntryList> index_lists;
  int index_def_count = 0;  // only grows
  // Beside the registry: the position of each name (names are unique), and
  // the free positions, lowest first.
  NameMap<int> index_positions;
  std::priority_queue<int, std::vector<int>, std::greater<int>> free_positions;
  // Every entry of the file, its text and its node name; the lists link into
  // the store, so a reset releases each once.
  BlockStore<IndexEntry> entry_store;
  TextArena entry_texts;
  NodeNameStore entry_node_names;
  std::string line_scratch;  // the line being recorded, read without allocating
  std::string keyword_scratch;  // the plain text of the entry being recorded
  PlainEntryScratch plain_scratch;
  std::uint64_t next_sequence = 0;

  // Commands added while documents are read; they live for the whole run.
  std::vector<std::unique_ptr<UserCommand>> user_commands;
  NameViewMap<const CommandEntry*> user_command_index;
  bool index_printing = false;  // while @printindex writes its entries
  // The positions of the indices every file has, by BuiltinIndex, kept as
  // they are registered: their entries are made without a look-up by name.
  std::array<int, BUILTIN_INDEX_COUNT> builtin_positions{-1, -1, -1, -1, -1, -1};
};

// The indices every file has, in the order in which they are registered.
inline constexpr std::array<const char*, BUILTIN_INDEX_COUNT> kBuiltinIndexNames = {"pg", "fn", "cp", "vr", "tp", "ky"};

void reset_indices(Converter& cv);
// The IndexDef through which entries for name are made, or null.
IndexDef* lookup_index_def(Converter& cv, const std::string& name);
// The list that entries made through def go to and that @printindex prints.
EntryList& index_list_of(Converter& cv, const IndexDef& def);
void register_index(Converter& cv, const std::string& name, int code_font);
// Reads the rest of the line as an entry of the index name and writes its keyword.
void record_index_entry(Converter& cv, const std::string& name);
void add_user_command(Converter& cv, const std::string& name, Handler handler, bool braced);

void cindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void findex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void vindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void kindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void pindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void tindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// The handler of every command that @defindex adds: NAMEindex records into NAME.
void user_index_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void new_index_handler(Converter& cv, int code_font);
void defindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void defcodeindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// @synindex and @syncodeindex: the first index's entries go to the second's list.
void synindex_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
