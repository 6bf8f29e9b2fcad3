#include "indices/index_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "indices/index_printing.h"
#include "output/output_test_fixture.h"
#include "reader/command_table.h"

namespace {

// A registry fresh for a file, read from generated text that starts at line 10.
class IndexTest : public OutputTest {
 protected:
  IndexTest() {
    reset_indices(cv);
    cv.input.file_name = "doc.scv";
    cv.input.line = 10;
  }
  void read(const std::string& text) { interpret_text(cv, text); }
  void enter_node(const std::string& name) {
    cv.nodes.current_node_name = name;
    cv.nodes.has_current_node = true;
  }
  // The entries that @printindex of name prints, as "text|node|code_font|line".
  std::vector<std::string> entries(const std::string& name) {
    const IndexDef* def = lookup_index_def(cv, name);
    if (def == nullptr) return {"undefined"};
    std::vector<std::string> result;
    for (const IndexEntry* entry : sorted_index_entries(cv, index_list_of(cv, *def))) {
      result.push_back(std::string(entry->text) + "|" + (entry->node_name != nullptr ? *entry->node_name : "-") + "|" +
                       std::to_string(entry->code_font) + "|" + std::to_string(entry->line));
    }
    return result;
  }
  std::string name_at(int position) const {
    const auto& def = cv.indices.index_defs.at(static_cast<std::size_t>(position));
    return def ? def->name : "(free)";
  }
  const std::string& err() const { return fake.err; }
};

using Strings = std::vector<std::string>;

TEST_F(IndexTest, PredefinedIndicesTakeTheFirstPositionsAndResetKeepsTheCount) {
  const Strings names = {"pg", "fn", "cp", "vr", "tp", "ky"};
  ASSERT_EQ(cv.indices.index_def_count, 6);
  for (int position = 0; position < 6; position++) {
    const IndexDef& def = *cv.indices.index_defs[static_cast<std::size_t>(position)];
    EXPECT_EQ(def.name, names[static_cast<std::size_t>(position)]);
    EXPECT_EQ(def.list_slot, position);
    EXPECT_EQ(def.code_font, def.name == "fn" ? 1 : 0) << def.name;
  }

  read("@defindex ex\n@defcodeindex ex2\n");
  EXPECT_EQ(name_at(6), "ex");
  EXPECT_EQ(name_at(7), "ex2");
  EXPECT_EQ(cv.indices.index_defs[7]->code_font, 1);
  EXPECT_EQ(cv.indices.index_def_count, 8);

  // The next file forgets them; the count only grows, and a new index takes
  // the first free position again.
  reset_indices(cv);
  EXPECT_EQ(cv.indices.index_def_count, 8);
  EXPECT_EQ(lookup_index_def(cv, "ex"), nullptr);
  EXPECT_EQ(name_at(6), "(free)");
  read("@defindex zz\n");
  EXPECT_EQ(name_at(6), "zz");
  EXPECT_EQ(name_at(7), "(free)");
  EXPECT_EQ(cv.indices.index_def_count, 8);
}

TEST_F(IndexTest, RegisteringANameAgainForgetsTheIndexAndItsEntries) {
  read("@cindex old\n");
  register_index(cv, "cp", 1);
  EXPECT_EQ(name_at(2), "cp");  // the position it freed is the first free one
  EXPECT_EQ(cv.indices.index_defs[2]->code_font, 1);
  EXPECT_EQ(entries("cp"), Strings{});
  EXPECT_EQ(cv.indices.index_def_count, 6);
  // The command of the name makes its entries in the index registered now.
  read("@cindex new\n");
  ASSERT_EQ(entries("cp").size(), 1u);
  EXPECT_TRUE(entries("cp")[0].starts_with("new|"));
}

TEST_F(IndexTest, EachIndexCommandMakesItsEntryInItsOwnIndex) {
  const struct {
    const char* command;
    const char* index;
  } cases[] = {{"@cindex", "cp"}, {"@findex", "fn"}, {"@vindex", "vr"},
               {"@kindex", "ky"}, {"@pindex", "pg"}, {"@tindex", "tp"}};
  for (const auto& c : cases) read(std::string(c.command) + " by " + c.command + "\n");
  for (const auto& c : cases) {
    ASSERT_EQ(entries(c.index).size(), 1u) << c.index;
    EXPECT_TRUE(entries(c.index)[0].starts_with(std::string("by ") + c.command + "|")) << c.index;
  }
}

TEST_F(IndexTest, EntriesKeepTheTrimmedRawLineTheNodeTheFlagAndTheLine) {
  read("@cindex   before any node  \n");
  enter_node("N");
  cv.input.line = 20;
  read("@findex @code{f} \\x\n@vindex\n@pindex last");
  EXPECT_EQ(entries("cp"), Strings{"before any node|-|0|10"});
  EXPECT_EQ(entries("fn"), Strings{"@code{f} \\x|N|1|20"});
  EXPECT_EQ(entries("vr"), Strings{"|N|0|21"});
  // The last line of a text without a newline is still the command's line.
  EXPECT_EQ(entries("pg"), Strings{"last|N|0|22"});
  // Each entry is a keyword of the topic by the text it shows, escaped; the
  // raw line stays the entry's. An empty one is no keyword.
  EXPECT_EQ(buffer(),
            "K{\\footnote K before any node}\n"
            "K{\\footnote K f \\'5Cx}\n"
            "K{\\footnote K last}\n");
  EXPECT_EQ(err(), "");
}

TEST_F(IndexTest, EachEntryCommandRecordsIntoItsIndex) {
  const struct {
    const char* command;
    const char* index;
  } rows[] = {{"cindex", "cp"}, {"findex", "fn"}, {"vindex", "vr"},
              {"kindex", "ky"}, {"pindex", "pg"}, {"tindex", "tp"}};
  for (const auto& row : rows) read(std::string("@") + row.command + " " + row.command + "\n");
  for (const auto& row : rows) {
    ASSERT_EQ(entries(row.index).size(), 1u) << row.index;
    EXPECT_EQ(entries(row.index)[0].substr(0, entries(row.index)[0].find('|')), row.command);
  }
}

TEST_F(IndexTest, DefindexAndDefcodeindexMakeACommandNamedAfterTheIndex) {
  read("@defindex ex\n@exindex foo\n@defcodeindex ex2\n@ex2index bar\n");
  EXPECT_EQ(entries("ex"), Strings{"foo|-|0|11"});
  EXPECT_EQ(entries("ex2"), Strings{"bar|-|1|13"});
  EXPECT_EQ(err(), "");
}

TEST_F(IndexTest, NothingRestrictsTheNameOfANewIndex) {
  // An empty name: the index "" and the command @index.
  read("@defindex\n@index e\n");
  EXPECT_EQ(entries(""), Strings{"e|-|0|11"});
  // A space: the index exists, its command can never be called.
  read("@defindex a b\n");
  EXPECT_NE(lookup_index_def(cv, "a b"), nullptr);
  EXPECT_NE(lookup_command(cv, "a bindex"), nullptr);
  // A built-in command of that name keeps answering.
  read("@defindex c\n@cindex x\n");
  EXPECT_EQ(entries("c"), Strings{});
  EXPECT_EQ(entries("cp"), Strings{"x|-|0|11"});
  EXPECT_EQ(lookup_command(cv, "cindex")->handler, &cindex_handler);
  EXPECT_EQ(err(), "");
}

TEST_F(IndexTest, DefiningAnExistingIndexIsRefused) {
  read("@defindex cp\n@defindex ex\n@defcodeindex ex\n");
  EXPECT_EQ(err(),
            "doc.scv:11: Index `cp' already exists.\n"
            "doc.scv:13: Index `ex' already exists.\n");
  EXPECT_EQ(cv.indices.index_defs[2]->code_font, 0);
  EXPECT_EQ(cv.indices.index_defs[6]->code_font, 0);
  EXPECT_EQ(cv.indices.index_def_count, 7);
}

TEST_F(IndexTest, SynindexSendsEarlierAndLaterEntriesToOneList) {
  read("@cindex early\n@synindex cp fn\n@findex later\n@cindex more\n");
  // Both names print every entry; entries made through cp take fn's flag from then on.
  const Strings all = {"early|-|0|10", "later|-|1|12", "more|-|1|13"};
  EXPECT_EQ(entries("cp"), all);
  EXPECT_EQ(entries("fn"), all);
  // With an index already sharing the list, or with itself, nothing moves
  // twice and no list is linked to itself.
  read("@synindex cp fn\n@synindex fn cp\n@synindex cp cp\n@synindex vr vr\n");
  EXPECT_EQ(entries("cp"), all);
  EXPECT_EQ(entries("fn"), all);
  EXPECT_EQ(entries("vr"), Strings{});
  EXPECT_EQ(err(), "");
}

TEST_F(IndexTest, SynindexRedirectsThroughTheFirstIndexsTarget) {
  read("@cindex c1\n@synindex cp fn\n@findex f1\n@synindex fn vr\n@vindex v1\n@cindex c2\n");
  // cp reaches fn's definition and from there vr's list: all four print together.
  const Strings all = {"c1|-|0|10", "c2|-|1|15", "f1|-|1|12", "v1|-|0|14"};
  EXPECT_EQ(entries("vr"), all);
  EXPECT_EQ(entries("fn"), all);
  EXPECT_EQ(entries("cp"), all);
  // A loop back to the first index moves nothing.
  read("@synindex vr cp\n");
  EXPECT_EQ(entries("vr"), all);
  EXPECT_EQ(entries("cp"), all);
}

TEST_F(IndexTest, SynindexOfAnUnknownNameChangesNothing) {
  read("@cindex c\n@synindex xx fn\n@syncodeindex cp xx\n@synindex\n@synindex cp\tfn\n");
  EXPECT_EQ(err(),
            "doc.scv:11: Unknown index reference.\n"
            "doc.scv:12: Unknown index reference.\n"
            "doc.scv:13: Unknown index reference.\n"
            "doc.scv:14: Unknown index reference.\n");
  EXPECT_EQ(entries("cp"), Strings{"c|-|0|10"});
  EXPECT_EQ(entries("fn"), Strings{});
}

TEST_F(IndexTest, SynindexLeavesTheRestOfItsLineAsText) {
  cv.format.suppress_paragraph_format = 1;
  read("@synindex  cp  fn rest\n");
  EXPECT_EQ(buffer(), "rest ");
  EXPECT_EQ(err(), "");
}

TEST(IndicesAcrossFiles, UserCommandsLiveForTheRunTheirIndicesForTheFile) {
  ConversionResult result =
      run_words({"--no-validate", "a.scv", "b.scv"},
                {{"a.scv", "@setfilename a.rtf\n@defindex ex\n@exindex one\n@defindex ex\n"},
                 {"b.scv", "@setfilename b.rtf\n@exindex two\n@defindex ex\n@exindex three\n"}});
  EXPECT_EQ(result.err,
            "a.scv:5: Index `ex' already exists.\n"
            "b.scv:3: Unknown index reference `ex'.\n");
  EXPECT_EQ(rtf_body(result.outputs["a.rtf"]), "K{\\footnote K one}\n");
  EXPECT_EQ(rtf_body(result.outputs["b.rtf"]), "K{\\footnote K three}\n");
  EXPECT_EQ(result.status, 2);
}

}  // namespace
