#include "driver/convert_file.h"

#include <gtest/gtest.h>

#include "conversion.h"
#include "converter.h"
#include "text_helpers.h"

namespace {

// Outputs are compared with this text byte for byte, so a change to the font table or to the line
// breaks in the prologue has to be made here too.
const std::string kPrologue =
    "{\\rtf1\\windows \\deff0{\\fonttbl\n"
    "{\\f0\\fswiss MS Sans Serif;}{\\f1\\fmodern Courier New;}{\\f2\\ftech Symbol;}}\\fs20\n";
const std::string kEpilogue = "}\n";
const std::string kDoc = "@setfilename doc.rtf\n";
// Holds no location: each test puts the file name and line it expects in front.
const std::string kUnknown = "Unknown folio command `nosuch'.\n";

TEST(InputSuffixes, EachSuffixIsTriedInOrder) {
  // The file that exists, and the name messages about it use.
  for (const std::string suffix : {"", ".scrivo", ".scv", ".scrv"}) {
    ConversionResult r = run_words({"manual"}, {{"manual" + suffix, kDoc + "@nosuch\n"}});
    // The progress line names the input as it was typed, while messages about its text name the
    // file that was found, suffix included.
    EXPECT_EQ(r.out, "Making RTF file `doc.rtf' from `manual'.\n") << suffix;
    EXPECT_EQ(r.err, "manual" + suffix + ":2: " + kUnknown) << suffix;
  }
  // No plain "manual" exists here, so the suffixes decide: .scrivo is tried before .scv and .scrv,
  // and the search stops at the first file found.
  ConversionResult r = run_words({"manual"}, {{"manual.scv", "@setfilename scv.rtf\n"},
                                              {"manual.scrivo", "@setfilename scrivo.rtf\n"},
                                              {"manual.scrv", "@setfilename scrv.rtf\n"}});
  EXPECT_EQ(r.outputs.count("scrivo.rtf"), 1u);
  EXPECT_EQ(r.outputs.size(), 1u);
}

TEST(InputSuffixes, ANameWithADotIsTriedUnchangedOnly) {
  const std::map<std::string, std::string> files = {{"manual.x.scv", kDoc}, {"manual.scv", kDoc}};
  // A dot anywhere in the name counts, also in the directory part as in "./manual". For "manual.x"
  // the file manual.x.scv exists and still must not be found.
  for (const std::string name : {"manual.x", "./manual", "../dir/manual"}) {
    ConversionResult r = run_words({name}, files);
    EXPECT_EQ(r.err, name + ": No such file or directory\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.outputs.empty());
  }
}

TEST(InputSuffixes, MissingInputsAreReportedAndTheRunGoesOn) {
  FakePlatform fake;
  fake.directories.insert("chapters");
  ConversionResult r = run_words({"nothere", "chapters", "doc.scv"}, {{"doc.scv", kDoc}}, &fake);
  EXPECT_EQ(r.err, "nothere: No such file or directory\nchapters: Is a directory\n");
  // The status stays 2 although the last file converts without errors: a later success does not
  // take back an earlier error.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Making RTF file `doc.rtf' from `doc.scv'.\n");
  EXPECT_EQ(r.outputs.count("doc.rtf"), 1u);
}

TEST(InputSuffixes, TheMainFileIsSearchedAlongTheIncludePath) {
  // The suffixes are tried in the search directory too: "manual" is found as sub/manual.scv.
  ConversionResult r = run_words({"-I", "sub", "manual"}, {{"sub/manual.scv", kDoc + "@nosuch\n"}});
  EXPECT_EQ(r.out, "Making RTF file `doc.rtf' from `manual'.\n");
  EXPECT_EQ(r.err, "manual.scv:2: " + kUnknown);  // without the search directory
}

TEST(SetFileName, FoundByPlainSearchAndTrimmed) {
  // The name is the rest of the line with the blanks at both ends removed. The search is for the
  // bare text @setfilename, so it also matches inside a @c comment and needs no blank before the
  // name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"@setfilename doc.rtf\n", "doc.rtf"},
      {"@setfilename  \t doc.rtf \t \n", "doc.rtf"},
      {"\\input other\n@c nothing\n@setfilename doc.rtf\n", "doc.rtf"},
      {"@c @setfilename early.rtf\n@setfilename late.rtf\n", "early.rtf"},
      {"@setfilename doc.rtf", "doc.rtf"},  // no final newline
      {"@setfilenamedoc.rtf\n", "doc.rtf"},
  };
  for (const auto& [document, name] : cases) {
    ConversionResult r = convert_document(document);
    EXPECT_EQ(r.status, 0) << document << r.err;
    EXPECT_EQ(r.out, "Making RTF file `" + name + "' from `doc.scv'.\n") << document;
    ASSERT_EQ(r.outputs.count(name), 1u) << document;
    // Comparing the whole file shows that nothing of the name line leaks into the output. In the
    // early.rtf case the second @setfilename line is read as part of the body, and it must add no
    // output there.
    EXPECT_EQ(r.outputs[name], kPrologue + kEpilogue) << document;
  }
}

TEST(SetFileName, MissingMeansNothingWrittenForThatFile) {
  // The @nosuch in none.scv would be reported if its text were read, so the single expected
  // message also shows that conversion never began for that file.
  ConversionResult r = run_words({"none.scv", "doc.scv"}, {{"none.scv", "Text only\n@nosuch\n"}, {"doc.scv", kDoc}});
  EXPECT_EQ(r.err, "No `@setfilename' found in `none.scv'\n");
  EXPECT_EQ(r.out, "Making RTF file `doc.rtf' from `doc.scv'.\n");
  EXPECT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.status, 2);
}

TEST(Conversion, TextBeforeTheSetFileNameLineIsNeverRead) {
  ConversionResult r = convert_document("\\input other\n@nosuch\n@setfilename doc.rtf\nKept\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(contains(r.rtf, "input"));
  EXPECT_TRUE(contains(r.rtf, "Kept"));
}

TEST(Conversion, LinesAreCountedFromTheFilesOwnFirstLine) {
  ConversionResult r = convert_document("\\input other\n\n@setfilename doc.rtf\ntext\n@nosuch\n");
  EXPECT_EQ(r.err, "doc.scv:5: " + kUnknown);
  ConversionResult last = convert_document("\n@setfilename doc.rtf\n@nosuch");  // no final newline
  EXPECT_EQ(last.err, "doc.scv:3: " + kUnknown);
}

TEST(Conversion, PrologueAndEpilogueFrameEveryDocument) {
  ConversionResult empty = convert_body("");
  EXPECT_EQ(empty.rtf, kPrologue + kEpilogue);
  // The words follow the prologue directly because the first paragraph of a run gets no "\pard".
  ConversionResult text = convert_body("last words");
  EXPECT_TRUE(text.rtf.starts_with(kPrologue + "last words"));
  EXPECT_TRUE(text.rtf.ends_with(kEpilogue));
  // A document ending inside a braced command is finished normally, without a message.
  ConversionResult open = convert_body("@code{abc\n");
  EXPECT_EQ(open.err, "");
  EXPECT_EQ(open.status, 0);
  EXPECT_TRUE(open.rtf.ends_with(kEpilogue));
}

TEST(CommandLineOutput, AppliesToTheFirstFileOnly) {
  const std::map<std::string, std::string> files = {
      {"a.scv", "@setfilename a.rtf\n"}, {"b.scv", "@setfilename b.rtf\n"}, {"c.scv", "no name\n"}};
  // The name given with -o is used up by a.scv, whose own a.rtf is ignored. From b.scv on each
  // file needs its own @setfilename, so c.scv, which has none, is an error.
  ConversionResult r = run_words({"-o", "out.rtf", "a.scv", "b.scv", "c.scv"}, files);
  EXPECT_EQ(r.out, "Making RTF file `out.rtf' from `a.scv'.\nMaking RTF file `b.rtf' from `b.scv'.\n");
  EXPECT_EQ(r.err, "No `@setfilename' found in `c.scv'\n");
  EXPECT_EQ(r.outputs.size(), 2u);
  EXPECT_EQ(r.outputs["out.rtf"], kPrologue + kEpilogue);
  EXPECT_EQ(r.outputs["b.rtf"], kPrologue + kEpilogue);
  EXPECT_EQ(r.status, 2);
}

TEST(CommandLineOutput, AFileThatDoesNotLoadLeavesItForTheNext) {
  // The option's name is used up only by a file that loads. Were "missing" to take it, a.scv would
  // be written to a.rtf.
  ConversionResult r = run_words({"-o", "out.rtf", "missing", "a.scv"}, {{"a.scv", "@setfilename a.rtf\n"}});
  EXPECT_EQ(r.err, "missing: No such file or directory\n");
  EXPECT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs.count("out.rtf"), 1u);
}

TEST(Conversion, EachFileStartsWithNoOpenBrace) {
  // The first file ends inside @code; its frame must not swallow the second file's "}".
  ConversionResult r = run_words({"a.scv", "b.scv"}, {{"a.scv", "@setfilename a.rtf\n@code{abc\n"},
                                                      {"b.scv", "@setfilename b.rtf\nx}\n"}});
  EXPECT_EQ(r.err, "b.scv:2: Unmatched close brace.\n");
  EXPECT_EQ(r.status, 2);
}

TEST(Conversion, WhatAnOpenBraceRaisedEndsWithItsFile) {
  // The first file ends inside @w and @code: the second file's spaces and
  // quotes are its own, neither non-breaking nor left as typed. (Its first
  // paragraph has "\pard": only the run's first paragraph goes without.)
  ConversionResult r = run_words({"a.scv", "b.scv"}, {{"a.scv", "@setfilename a.rtf\n@w{@code{x\n"},
                                                      {"b.scv", "@setfilename b.rtf\na ``b''\n"}});
  EXPECT_EQ(rtf_body(r.outputs["b.rtf"]), "\\pard{}a \"b\"\\par\n\\par\n");
}

TEST(CommandLineOutput, ALaterOptionReplacesAnEarlierOne) {
  // Mixes the short form with a separate word and the long form with "=", so both must set the
  // same value. The count of one output also rules out first.rtf and doc.rtf.
  ConversionResult r = run_words({"-o", "first.rtf", "--output=second.rtf", "doc.scv"}, {{"doc.scv", kDoc}});
  EXPECT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs.count("second.rtf"), 1u);
}

TEST(CommandLineOutput, WithoutSetFileNameTheWholeFileIsConverted) {
  ConversionResult r = convert_document("First\n@nosuch\n", {"-o", "out.rtf"});
  EXPECT_EQ(r.out, "Making RTF file `out.rtf' from `doc.scv'.\n");
  EXPECT_EQ(r.err, "doc.scv:2: " + kUnknown);
  EXPECT_TRUE(r.outputs["out.rtf"].starts_with(kPrologue + "First"));
  // With one, reading starts on the line after it.
  ConversionResult after = convert_document("Before\n@setfilename doc.rtf\n@nosuch\n", {"-o", "out.rtf"});
  EXPECT_EQ(after.err, "doc.scv:3: " + kUnknown);
  EXPECT_FALSE(contains(after.outputs["out.rtf"], "Before"));
  EXPECT_EQ(after.outputs.count("doc.rtf"), 0u);
  // An empty input still gives a complete RTF file, and the run succeeds.
  ConversionResult empty = convert_document("", {"-o", "out.rtf"});
  EXPECT_EQ(empty.outputs["out.rtf"], kPrologue + kEpilogue);
  EXPECT_EQ(empty.status, 0);
}

// Standard output holds the RTF alone: the file sent there has no progress line.
TEST(CommandLineOutput, HyphenSendsTheRtfToStandardOutput) {
  ConversionResult r = convert_body("Hello\n", {"-o", "-"});
  EXPECT_TRUE(r.outputs.empty());
  // A progress line on standard output would come before the prologue and make this check fail.
  EXPECT_TRUE(r.out.starts_with(kPrologue + "Hello")) << r.out;
  EXPECT_TRUE(r.out.ends_with(kEpilogue));
  // Standard output stays usable for the next file, whose progress line is written.
  ConversionResult two = run_words({"-o-", "a.scv", "b.scv"},
                                   {{"a.scv", "@setfilename a.rtf\n"}, {"b.scv", "@setfilename b.rtf\n"}});
  // The option applies to a.scv alone, here in its attached form "-o-". The progress line for
  // b.scv therefore follows straight after the epilogue of the first document.
  EXPECT_EQ(two.out, kPrologue + kEpilogue + "Making RTF file `b.rtf' from `b.scv'.\n");
  EXPECT_EQ(two.outputs.count("b.rtf"), 1u);
}

TEST(OutputFile, ThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
  FakePlatform fake;
  // Two different failures are set up: locked.rtf is refused by the fake, and nodir/b.rtf lies in
  // a directory the fake does not have.
  fake.unwritable.insert("locked.rtf");
  ConversionResult r = run_words({"a.scv", "b.scv", "c.scv"},
                                 {{"a.scv", "@setfilename locked.rtf\n"},
                                  {"b.scv", "@setfilename nodir/b.rtf\n"},
                                  {"c.scv", "@setfilename c.rtf\n"}},
                                 &fake);
  EXPECT_EQ(r.err, "locked.rtf: Permission denied\nnodir/b.rtf: No such file or directory\n");
  // The progress line is expected for the failed files too, so it cannot wait until the output
  // file has been opened.
  EXPECT_EQ(r.out,
            "Making RTF file `locked.rtf' from `a.scv'.\nMaking RTF file `nodir/b.rtf' from `b.scv'.\n"
            "Making RTF file `c.rtf' from `c.scv'.\n");
  EXPECT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs["c.rtf"], kPrologue + kEpilogue);
  EXPECT_EQ(r.status, 2);
}

TEST(OutputFile, AnEmptyNameCannotBeCreated) {
  // The command is present but only blanks follow it, so the name is found and trimmed to nothing.
  // That is a failure to create the file, not the "No `@setfilename' found" error.
  ConversionResult r = convert_document("@setfilename  \t\n");
  EXPECT_EQ(r.out, "Making RTF file `' from `doc.scv'.\n");
  EXPECT_EQ(r.err, "No such file or directory\n");  // an empty name: the system's text alone
  EXPECT_TRUE(r.outputs.empty());
  EXPECT_EQ(r.status, 2);
}

TEST(OutputFile, GoesBesideAnAbsoluteInputAndUnderHome) {
  FakePlatform fake;
  // An output can be created only in a directory that exists, so each directory the three files
  // should land in is listed here.
  fake.directories.insert({"/home/u", "/h", "/users/ann"});
  fake.env["HOME"] = "/h";
  fake.homes["ann"] = "/users/ann";
  ConversionResult r = run_words({"/home/u/doc.scv", "/home/u/tilde.scv", "/home/u/user.scv"},
                                 {{"/home/u/doc.scv", kDoc},
                                  {"/home/u/tilde.scv", "@setfilename ~/t.rtf\n"},
                                  {"/home/u/user.scv", "@setfilename ~ann/a.rtf\n"}},
                                 &fake);
  EXPECT_EQ(r.err, "");
  // Progress lines show the name as the document gives it, with "~" unexpanded and without the
  // input's directory; the paths actually written are checked below.
  EXPECT_EQ(r.out,
            "Making RTF file `doc.rtf' from `/home/u/doc.scv'.\n"
            "Making RTF file `~/t.rtf' from `/home/u/tilde.scv'.\n"
            "Making RTF file `~ann/a.rtf' from `/home/u/user.scv'.\n");
  EXPECT_EQ(r.outputs.count("/home/u/doc.rtf"), 1u);
  EXPECT_EQ(r.outputs.count("/h/t.rtf"), 1u);
  EXPECT_EQ(r.outputs.count("/users/ann/a.rtf"), 1u);
}

TEST(OutputFile, ANameFromTheCommandLineIsUsedUnchanged) {
  FakePlatform fake;
  // Makes "out.rtf" a known user, so "~out.rtf" would become "/nowhere" if names from the command
  // line were expanded. The absolute input likewise shows that its directory is not put in front.
  fake.homes["out.rtf"] = "/nowhere";
  ConversionResult r = run_words({"-o", "~out.rtf", "/abs/doc.scv"}, {{"/abs/doc.scv", kDoc}}, &fake);
  EXPECT_EQ(r.outputs.count("~out.rtf"), 1u);
}

struct PathCase {
  std::string output_name, input_name, expected;
};

TEST(DeriveOutputPath, RelativeNamesFollowAnAbsoluteInput) {
  // A relative name is put in the directory of an absolute input: "sub/doc.rtf" with
  // "/home/u/doc.scv" gives "/home/u/sub/doc.rtf". A name that starts with "/" or "." is kept, and
  // a relative input such as "sub/doc.scv" adds no directory. Since "~nobody" names no known user
  // it stays unexpanded, counts as relative and goes beside the input.
  const std::vector<PathCase> cases = {
      {"doc.rtf", "doc.scv", "doc.rtf"},
      {"doc.rtf", "sub/doc.scv", "doc.rtf"},
      {"doc.rtf", "/home/u/doc.scv", "/home/u/doc.rtf"},
      {"sub/doc.rtf", "/home/u/doc.scv", "/home/u/sub/doc.rtf"},
      {"doc.rtf", "/doc.scv", "/doc.rtf"},
      {"./doc.rtf", "/home/u/doc.scv", "./doc.rtf"},
      {"../doc.rtf", "/home/u/doc.scv", "../doc.rtf"},
      {".doc.rtf", "/home/u/doc.scv", ".doc.rtf"},
      {"/tmp/doc.rtf", "/home/u/doc.scv", "/tmp/doc.rtf"},
      {"~/doc.rtf", "/home/u/doc.scv", "/h/doc.rtf"},
      {"~nobody/doc.rtf", "/home/u/doc.scv", "/home/u/~nobody/doc.rtf"},
  };
  FakePlatform fake;
  fake.env["HOME"] = "/h";
  Converter cv(fake);
  for (const PathCase& c : cases) {
    EXPECT_EQ(derive_output_path(cv, c.output_name, c.input_name), c.expected)
        << c.output_name << " " << c.input_name;
  }
}

TEST(ExpandHomePrefix, HomeAndTheUserDatabase) {
  // These two names stand on either side of the length limit for a user name. Both are in the
  // fake's user database, so only the length can explain why 256 characters are expanded and 257
  // are left as typed.
  const std::string long_user(256, 'u');
  const std::string too_long_user(257, 'u');
  FakePlatform fake;
  fake.env["HOME"] = "/h";
  fake.homes = {{"ann", "/users/ann"}, {long_user, "/users/long"}, {too_long_user, "/users/longer"}};
  Converter cv(fake);
  // A tilde counts only as the first character, and only the part before the first slash is
  // replaced: "~/" becomes "/h/". An unknown user such as "~bob" leaves the path unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"doc.rtf", "doc.rtf"},
      {"a~/doc.rtf", "a~/doc.rtf"},
      {"~/doc.rtf", "/h/doc.rtf"},
      {"~/", "/h/"},
      {"~ann/doc.rtf", "/users/ann/doc.rtf"},
      {"~ann", "/users/ann"},
      {"~bob/doc.rtf", "~bob/doc.rtf"},
      {"~" + long_user + "/x", "/users/long/x"},
      {"~" + too_long_user + "/x", "~" + too_long_user + "/x"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(expand_home_prefix(cv, path), expected) << path;

  // An empty HOME is set all the same, so its empty value replaces the tilde and "~/doc.rtf"
  // becomes "/doc.rtf".
  fake.env["HOME"] = "";
  EXPECT_EQ(expand_home_prefix(cv, "~/doc.rtf"), "/doc.rtf");
  // With HOME unset the current user's entry gives the directory, never "/".
  fake.env.clear();
  EXPECT_EQ(expand_home_prefix(cv, "~/doc.rtf"), "/home/self/doc.rtf");
}

}  // namespace
