/*
 * Runs the converter in memory on made-up command lines and checks the exit status, the text on
 * the two output streams, the files written and the settings left behind. Most tests go through
 * run_words when the output is enough, or through run_for_settings when the parsed values matter
 * too. The expected usage, help and version texts are spelled out here a second time instead of
 * being taken from the driver, so a change of wording or of a default has to be made in both
 * places. A run without a file name serves as a cheap probe: it converts nothing, yet its usage
 * text shows the numeric settings reached so far.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "conversion.h"
#include "converter.h"

namespace {

// The numbers repeat the version constants of the driver, so raising a version there means editing
// this line too.
const std::string kVersionLine = "This is Topicsmith version 1.2 (Orvale Pagewright version 1.55).\n";

// An option and its description, which starts in the twenty-third column.
std::string option_line(const std::string& option, const std::string& text) {
  // The width is unsigned: an option longer than 22 characters would wrap the subtraction to a
  // huge count and make std::string throw. "`--fill-column NUM'" has 19 and gets 3 spaces;
  // "`--reference-limit NUM'" has 23, so expected_usage puts it on a line of its own, followed by
  // continued().
  return option + std::string(22 - option.size(), ' ') + text + "\n";
}
// With tab stops every eight columns, two tabs and six spaces also end at column 22, so the text
// lines up with that of option_line.
std::string continued(const std::string& text) { return "\t\t      " + text + "\n"; }

// The four numbers come in the order in which usage_text formats them: paragraph indent, fill
// column, error limit, reference limit. They are the settings at the moment of printing, although
// the text calls them defaults.
std::string expected_usage(const std::string& name, int indent, int fill, int limit, int references) {
  const std::string n = std::to_string(indent), f = std::to_string(fill), e = std::to_string(limit),
                    r = std::to_string(references);
  return "Usage: " + name + " [options] scrivo-file...\n" + "\n" +
         "This program accepts as input files of scrivo commands and text\n" + "and outputs an RTF file.\n" +
         "\n" + "The options are:\n" +
         option_line("`-I DIR'", "to add DIR to the directory search list for including") +
         continued("files with the `@include' command.") +
         option_line("-D VAR", "to define a variable, as with `@set'.") +
         option_line("-U VAR", "to undefine a variable, as with `@clear'.") +
         option_line("`--no-validate'", "to suppress node cross reference validation.") +
         option_line("`--no-warn'", "to suppress warning messages (errors are still output).") +
         option_line("`--no-split'", "to suppress the splitting of large files.") +
         option_line("`--no-headers'", "to suppress the output of Node: Foo headers.") +
         option_line("`--verbose'", "to print information about what is being done.") +
         option_line("`--version'", "to print the version number of Pagewright.") +
         "`--output FILE' or `-o FILE'\n" + continued("to specify the output file.  When you specify the") +
         continued("output file in this way, any `@setfilename' in the") + continued("input file is ignored.") +
         "`--paragraph-indent NUM'\n" + continued("to set the paragraph indent to NUM (default " + n + ").") +
         option_line("`--fill-column NUM'", "to set the filling column to NUM (default " + f + ").") +
         option_line("`--error-limit NUM'", "to set the error limit to NUM (default " + e + ").") +
         "`--reference-limit NUM'\n" +
         continued("to set the reference warning limit to NUM (default " + r + ").") +
         "`--footnote-style STYLE'\n" + continued("to set the footnote style to STYLE.  STYLE should") +
         continued("either be `separate' to place footnotes in their own") +
         continued("node, or `end', to place the footnotes at the end of") +
         continued("the node in which they are defined (the default).") + "\n";
}

// The values of a run in which no option has changed a setting. A new default for one of them must
// be entered here and in the tests that call expected_usage directly.
std::string default_usage() { return expected_usage("topicsmith", 3, 30000, 100, 1000); }

// Used where getopt_long writes a message of its own first, whose wording depends on the system
// library. The sizes are compared before the subtraction, which would wrap for a text shorter than
// its tail.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A run whose settings can be looked at afterwards.
struct SettingsRun {
  // No status that run_program returns, as those are 0, 1, 2 and 4, so a run that left it unset
  // cannot pass for a real result.
  int status = -1;
  Settings settings;
  std::string out, err;
};

// The words are taken by value because the program's name is put in front of them, as argv[0]. The
// document doc.scv is there for every run, but it is converted only if the words name it;
// otherwise the run ends with the usage text and status 4.
SettingsRun run_for_settings(std::vector<std::string> words, const std::string& program = "topicsmith") {
  FakePlatform fake;
  fake.files["doc.scv"] = "@setfilename doc.rtf\n";
  words.insert(words.begin(), program);
  SettingsRun run;
  // The callback is the only way to the settings, as the converter belongs to run_converter. It
  // sees them with the options already applied, which is what the tests below rely on.
  run.status = run_converter(fake, words, [&](const Converter& cv) { run.settings = cv.settings; });
  run.out = fake.out;
  run.err = fake.err;
  return run;
}

// With no words getopt_long ends at once and no file name is left, so the usage text is the whole
// of the error output and can be compared exactly.
TEST(Usage, NoArgumentsPrintsTheWholeTextWithStatus4) {
  ConversionResult r = run_words({});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, default_usage());
  // Counted apart from default_usage, so that a line lost both there and in the driver would still
  // be noticed.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 32);  // 31 lines and the empty one
  EXPECT_EQ(r.out, "");
}

// Options are applied one by one as they are read. When --bogus stops the loop, the four before it
// have already changed the settings, and the text shows 7, 10, 5 and 9.
TEST(Usage, ShowsTheValuesSetBeforeTheError) {
  ConversionResult r = run_words({"-p", "7", "-f", "10", "--error-limit=5", "-r9", "--bogus", "doc.scv"},
                                 {{"doc.scv", "@setfilename doc.rtf\n"}});
  EXPECT_EQ(r.status, 4);
  // getopt_long's own complaint comes first, in the system library's words.
  EXPECT_TRUE(ends_with(r.err, expected_usage("topicsmith", 7, 10, 5, 9))) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.outputs.empty());
}

TEST(Usage, ProgramNameIsTheBaseNameWithoutItsLastSuffix) {
  EXPECT_EQ(base_name_of("/usr/bin/prog.exe"), "prog");
  EXPECT_EQ(base_name_of("tool.v1.bin"), "tool.v1");
  // The directory is cut off before the dot is looked for; otherwise the dot in "dir.d" would
  // leave just "dir".
  EXPECT_EQ(base_name_of("dir.d/prog"), "prog");
  EXPECT_EQ(base_name_of("prog"), "prog");
  EXPECT_EQ(run_for_settings({}, "/opt/x.y/conv.exe").err, expected_usage("conv", 3, 30000, 100, 1000));
}

// Three routes lead to the same ending: getopt_long refuses the word itself, apply_option refuses
// the value, or no file name remains. Files are converted only after all options have been read,
// so doc.scv produces no output even when it stands first.
TEST(Usage, EveryKindOfInvalidCommandLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "doc.scv"},                    // unrecognised
      {"-x", "doc.scv"},                         // unrecognised short option
      {"doc.scv", "-o"},                         // missing argument
      {"--no", "doc.scv"},                       // ambiguous abbreviation
      {"--ver", "doc.scv"},                      // verbose or version
      {"--no-warn=yes", "doc.scv"},              // an argument where none is taken
      {"-f", "abc", "doc.scv"},                  // no number
      {"-e", "", "doc.scv"},                     // empty number
      {"-r", "-", "doc.scv"},                    // a sign alone
      {"-s", "middle", "doc.scv"},               // unknown footnote style
      {"--paragraph-indent=ASIS", "doc.scv"},    // keywords are case-sensitive
      {"-p", "x", "doc.scv"},                    // neither keyword nor number
      {"--no-warn"},                             // no file name
  };
  for (const auto& words : cases) {
    ConversionResult r = run_words(words, {{"doc.scv", "@setfilename doc.rtf\n"}});
    std::string shown;
    // The brackets keep an empty argument visible in a failure message: "[-e][][doc.scv]".
    for (const auto& w : words) shown += "[" + w + "]";
    EXPECT_EQ(r.status, 4) << shown;
    EXPECT_TRUE(ends_with(r.err, default_usage())) << shown << r.err;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_TRUE(r.outputs.empty()) << shown;
  }
}

// A value that cannot be read as a number, or that its setter rejects, is
// named with the option as typed (an abbreviation stays abbreviated, an
// attached value is cut off) on the line before the usage text.
TEST(Usage, ARejectedValueIsNamedBeforeTheUsageText) {
  struct Case {
    std::vector<std::string> words;
    // The two parts expected between quotes in the message: the value as getopt_long delivered it,
    // and the option without it.
    std::string value, option;
  };
  // A value in a word of its own makes the driver look one word back for the option, while an
  // attached one is cut at the first "=", so "--fi=a=b" gives "--fi" and "a=b". A short option is
  // rebuilt from its letter, which turns "-px" into "-p". The last case puts a file name before
  // the option, to check that the right word is still found when getopt_long has had to step over
  // one.
  const std::vector<Case> cases = {
      {{"-f", "abc"}, "abc", "-f"},
      {{"-fabc"}, "abc", "-f"},
      {{"--fill-column=abc"}, "abc", "--fill-column"},
      {{"--fill", "abc"}, "abc", "--fill"},
      {{"--fi=a=b"}, "a=b", "--fi"},
      {{"-e", ""}, "", "-e"},
      {{"--error-limit="}, "", "--error-limit"},
      {{"-r", "-"}, "-", "-r"},
      {{"--reference-limit", "x1"}, "x1", "--reference-limit"},
      {{"-s", "middle"}, "middle", "-s"},
      {{"--footnote-style=middle"}, "middle", "--footnote-style"},
      {{"--paragraph-indent=ASIS"}, "ASIS", "--paragraph-indent"},
      {{"-px"}, "x", "-p"},
      {{"--no-warn", "doc.scv", "--par", "none!"}, "none!", "--par"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    words.push_back("doc.scv");
    ConversionResult r = run_words(words, {{"doc.scv", "@setfilename doc.rtf\n"}});
    EXPECT_EQ(r.status, 4) << c.words[0];
    // Compared in full, unlike the cases above: getopt_long accepted these words and wrote
    // nothing, so the driver's line comes first.
    EXPECT_EQ(r.err, "topicsmith: invalid argument `" + c.value + "' for `" + c.option + "'\n" + default_usage())
        << c.words[0];
    EXPECT_TRUE(r.outputs.empty()) << c.words[0];
  }
  // The program's own name, as the usage text gives it; the values set before show there.
  EXPECT_EQ(run_for_settings({"-f", "60", "-e", "many"}, "/opt/x.y/conv.exe").err,
            "conv: invalid argument `many' for `-e'\n" + expected_usage("conv", 3, 60, 100, 1000));
  // What is accepted is not named: "70x" is 70.
  SettingsRun accepted = run_for_settings({"-f", "70x", "doc.scv"});
  // Reading stops at the first character that is no digit, and what follows the number is ignored
  // without a message.
  EXPECT_EQ(accepted.status, 0);
  EXPECT_EQ(accepted.err, "");
  EXPECT_EQ(accepted.settings.fill_column, 70);
  // Unknown options and missing values are getopt_long's to report: no line of ours.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{{"--bogus", "doc.scv"},
                                                                                     {"doc.scv", "-o"}}) {
    EXPECT_EQ(run_words(words, {{"doc.scv", "@setfilename doc.rtf\n"}}).err.find("invalid argument"),
              std::string::npos)
        << words[0];
  }
}

// "--fi" is the shortest form that works for --fill-column, since "--f" would also fit
// --footnote-style.
TEST(CommandLine, ArgumentsAttachedSeparateAndAbbreviated) {
  const std::vector<std::vector<std::string>> cases = {
      {"-f10"}, {"-f", "10"}, {"--fill-column=10"}, {"--fill-column", "10"}, {"--fill=10"}, {"--fi", "10"},
  };
  for (const auto& words : cases) {
    SettingsRun run = run_for_settings(words);
    EXPECT_EQ(run.status, 4) << words[0];  // no file name: the usage text shows the value
    EXPECT_EQ(run.err, expected_usage("topicsmith", 3, 10, 100, 1000)) << words[0];
  }
}

// Blanks and a sign may come before the digits, and anything after them is dropped. The three
// options share one parser, but each is checked because each has its own setting to fill. The
// document causes no error, so even an error limit of 0 or -5 leaves the status at 0.
TEST(CommandLine, NumbersAreReadAsScanfReadsThem) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"72abc", 72}, {" -5", -5}, {"+8", 8}, {"\t12 ", 12}, {"0", 0}, {"007", 7},
  };
  for (const auto& [text, value] : cases) {
    SettingsRun run = run_for_settings({"-f", text, "-e", text, "--reference-limit", text, "doc.scv"});
    EXPECT_EQ(run.status, 0) << text << run.err;
    EXPECT_EQ(run.settings.fill_column, value) << text;
    EXPECT_EQ(run.settings.error_limit, value) << text;
    EXPECT_EQ(run.settings.reference_limit, value) << text;
  }
}

TEST(CommandLine, FlagsAndTheirDefaults) {
  SettingsRun plain = run_for_settings({"doc.scv"});
  EXPECT_TRUE(plain.settings.validation_enabled);
  EXPECT_TRUE(plain.settings.warnings_enabled);
  EXPECT_TRUE(plain.settings.number_footnotes);
  EXPECT_FALSE(plain.settings.no_headers);
  EXPECT_FALSE(plain.settings.verbose);
  // Unset, not ".": the path comes into being with the first -I.
  EXPECT_FALSE(plain.settings.include_path.has_value());

  SettingsRun flags = run_for_settings(
      {"--no-headers", "--no-pointer-validate", "--no-split", "--no-warn", "--no-number-footnotes", "doc.scv"});
  EXPECT_EQ(flags.status, 0) << flags.err;
  EXPECT_TRUE(flags.settings.no_headers);
  EXPECT_FALSE(flags.settings.validation_enabled);
  EXPECT_FALSE(flags.settings.split_output);
  EXPECT_FALSE(flags.settings.warnings_enabled);
  EXPECT_FALSE(flags.settings.number_footnotes);
  // Both spellings, --no-validate and --no-pointer-validate, switch off the same setting.
  EXPECT_FALSE(run_for_settings({"--no-validate", "doc.scv"}).settings.validation_enabled);
  // The last of two opposite options wins. "--no-number" is accepted as an abbreviation because no
  // other option begins that way.
  EXPECT_TRUE(run_for_settings({"--no-number", "--number-footnotes", "doc.scv"}).settings.number_footnotes);
}

// getopt_long moves file names behind the options unless POSIXLY_CORRECT is set, and conversion
// waits for the end of the options, so words after doc.scv still apply to it.
TEST(CommandLine, OptionsMayFollowFileNames) {
  SettingsRun run = run_for_settings({"doc.scv", "--no-warn", "-f", "20"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.settings.warnings_enabled);
  EXPECT_EQ(run.settings.fill_column, 20);
}

// Both setters take words as well as other forms, and a nonzero result from them would end the run
// with the usage text. Styles are matched without regard to case, whereas the indent keywords are
// not: "ASIS" is rejected above.
TEST(CommandLine, FootnoteStyleAndParagraphIndentGoThroughTheirSetters) {
  const std::vector<std::pair<std::string, int>> styles = {
      {"separate", FOOTNOTE_STYLE_SEPARATE}, {"MN", FOOTNOTE_STYLE_SEPARATE}, {"SePaRaTe", FOOTNOTE_STYLE_SEPARATE},
      {"end", FOOTNOTE_STYLE_END}, {"en", FOOTNOTE_STYLE_END}, {"END", FOOTNOTE_STYLE_END},
  };
  for (const auto& [word, style] : styles) {
    // Start from the other style, so that the setter is seen to act.
    std::string other = style == FOOTNOTE_STYLE_END ? "separate" : "end";
    SettingsRun run = run_for_settings({"-s", other, "--footnote-style=" + word, "doc.scv"});
    EXPECT_EQ(run.status, 0) << word;
    EXPECT_EQ(run.settings.footnote_style, style) << word;
  }
  // A typed "0" is stored as -1, the same as "none"; the stored value 0 comes from "asis". Other
  // numbers are kept as they are, negative ones included.
  const std::vector<std::pair<std::string, int>> indents = {
      {"asis", 0}, {"none", -1}, {"0", -1}, {"5", 5}, {"-2", -2}, {"7x", 7},
  };
  for (const auto& [text, indent] : indents) {
    SettingsRun run = run_for_settings({"-p", text, "doc.scv"});
    EXPECT_EQ(run.status, 0) << text;
    EXPECT_EQ(run.settings.paragraph_indent, indent) << text;
  }
}

TEST(CommandLine, IncludePathStartsWithTheCurrentDirectory) {
  // The first -I starts the path at "." and adds ":a", the second adds ":b", whether or not the
  // value is attached.
  EXPECT_EQ(run_for_settings({"-I", "a", "-Ib", "doc.scv"}).settings.include_path, ".:a:b");
  // The search follows that order: ./ first, then a, then b.
  const std::string doc = "@setfilename doc.rtf\n@include one.scv\n@include two.scv\n";
  ConversionResult r = run_words({"-I", "a", "-I", "b", "doc.scv"}, {{"doc.scv", doc},
                                                                   {"one.scv", "here one\n"},
                                                                   {"a/one.scv", "a one\n"},
                                                                   {"a/two.scv", "a two\n"},
                                                                   {"b/two.scv", "b two\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each included name exists in two places, and the first directory on the path that has it wins:
  // one.scv comes from the current directory rather than a, two.scv from a rather than b.
  EXPECT_NE(r.rtf.find("here one"), std::string::npos) << r.rtf;
  EXPECT_NE(r.rtf.find("a two"), std::string::npos) << r.rtf;
  EXPECT_EQ(r.rtf.find("a one"), std::string::npos) << r.rtf;
  EXPECT_EQ(r.rtf.find("b two"), std::string::npos) << r.rtf;
}

// Variables belong to the run, not to a document, so what one file sets or clears is seen by the
// next. In "spaced  b c " the blanks around the value are dropped and the one inside it stays.
TEST(CommandLine, VariablesFromOptionsLastForTheWholeRun) {
  const std::map<std::string, std::string> files = {
      {"one.scv", "@setfilename one.rtf\n[@value{kept}|@value{spaced}]\n@clear kept\n"},
      {"two.scv", "@setfilename two.rtf\n[@value{kept}|@value{spaced}|@value{gone}]\n"},
  };
  ConversionResult r =
      run_words({"-D", "kept yes", "-D", "spaced  b c ", "-D", "gone", "-U", "gone", "one.scv", "two.scv"}, files);
  // Asking for a variable that has no value prints a notice into the text but does not count as an
  // error.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.outputs["one.rtf"].find("[yes|b c]"), std::string::npos) << r.outputs["one.rtf"];
  // kept was cleared by the first document; the other value survives into the second.
  EXPECT_NE(r.outputs["two.rtf"].find("[\\'7BNo Value For \"kept\"\\'7D|b c|\\'7BNo Value For \"gone\"\\'7D]"),
            std::string::npos)
      << r.outputs["two.rtf"];
}

// A name that is empty or begins with a blank is missing. The option itself is still accepted, so
// the run goes on to the file instead of printing the usage text, and the counted errors turn the
// final status into 2.
TEST(CommandLine, VariableOptionWithoutANameIsACountedError) {
  for (const std::string option : {"-D", "-U"}) {
    ConversionResult r = run_words({option, "", option, " x", "doc.scv"}, {{"doc.scv", "@setfilename doc.rtf\n"}});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(r.err, option + " requires a name\n" + option + " requires a name\n");
    EXPECT_EQ(r.outputs.count("doc.rtf"), 1u);  // the file is still converted
  }
}

// The version ends the run from inside the option loop, before any file is opened, even one named
// earlier. For the same reason --verbose adds no second line here: it prints the version only once
// the loop is over. "--vers" is long enough to be told from --verbose, "--ver" is not.
TEST(Version, PrintsTheLineAndConvertsNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"-V", "doc.scv"}, {"doc.scv", "--version"}, {"--vers", "doc.scv"}, {"-V"}, {"--verbose", "-V", "doc.scv"},
  };
  for (const auto& words : cases) {
    ConversionResult r = run_words(words, {{"doc.scv", "@setfilename doc.rtf\n"}});
    EXPECT_EQ(r.status, 0) << words[0];
    EXPECT_EQ(r.err, kVersionLine) << words[0];
    EXPECT_EQ(r.out, "") << words[0];
    EXPECT_TRUE(r.outputs.empty()) << words[0];
  }
  // An invalid option before it wins.
  ConversionResult r = run_words({"-f", "abc", "-V", "doc.scv"}, {{"doc.scv", "@setfilename doc.rtf\n"}});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "topicsmith: invalid argument `abc' for `-f'\n" + default_usage());
}

// The option stands between the files and yet covers both. The version and the sizes go to
// standard error, the progress lines to standard output.
TEST(Version, VerbosePrintsItOnceAndTheSizeOfEveryFile) {
  const std::string one = "@setfilename one.rtf\nabc\n";     // 25 bytes
  const std::string two = "@setfilename two.rtf\n";          // 21 bytes
  ConversionResult r = run_words({"one.scv", "--verb", "two.scv"}, {{"one.scv", one}, {"two.scv", two}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kVersionLine + "  The input file contains 25 characters.\n" +
                       "  The input file contains 21 characters.\n");
  EXPECT_EQ(r.out, "Making RTF file `one.rtf' from `one.scv'.\nMaking RTF file `two.rtf' from `two.scv'.\n");
}

// Errors are counted over the whole run, so a good file after a bad one does not bring the status
// back to 0. A file that cannot be found counts as an error too, and not as a wrong command line,
// which would give 4.
TEST(ExitStatus, ErrorsInAnyFileMakeItTwo) {
  const std::map<std::string, std::string> files = {{"good.scv", "@setfilename good.rtf\n"},
                                                    {"bad.scv", "@setfilename bad.rtf\n@nosuch\n"}};
  EXPECT_EQ(run_words({"good.scv"}, files).status, 0);
  EXPECT_EQ(run_words({"bad.scv", "good.scv"}, files).status, 2);
  EXPECT_EQ(run_words({"good.scv", "missing.scv"}, files).status, 2);
}

}  // namespace

namespace {

std::string expected_help() {
  std::string usage = default_usage();
  usage.pop_back();  // the empty line that ends the text comes after the added lines
  return usage + option_line("`--hpj'", "to write a help project file NAME.hpj beside the RTF file.") +
         option_line("`--contents'", "to write a contents file NAME.cnt beside the RTF file.") +
         option_line("`--browse'", "to give the topics browse sequences in reading order.") +
         option_line("`--html-help'", "to write an HTML Help project NAME.hhp beside the RTF file,") +
         continued("with NAME.hhc, NAME.hhk and the pages in NAME.html.") +
         option_line("`--help'", "to print this text and exit.") + "\n";
}

// Asked for, the text goes to standard output with status 0; after a mistake the shorter one goes
// to standard error with status 4. "--he" is enough, as --hpj and --html-help differ at the second
// letter.
TEST(Help, PrintsTheUsageAndTheFurtherOptionsOnStandardOutput) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"}, {"doc.scv", "--he"}}) {
    ConversionResult r = run_words(words, {{"doc.scv", "@setfilename doc.rtf\n"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected_help());
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.outputs.empty());  // nothing is converted
  }
  // An invalid command line still gets the usage text alone, on standard error.
  ConversionResult bad = run_words({"--nosuch", "doc.scv"}, {{"doc.scv", "@setfilename doc.rtf\n"}});
  EXPECT_EQ(bad.status, 4);
  EXPECT_TRUE(ends_with(bad.err, default_usage()));
  EXPECT_EQ(bad.out, "");
}

// The new options begin with letters no older option uses: every abbreviation
// accepted before means what it meant.
TEST(Help, NewOptionsAndTheAbbreviationsThatStayUnique) {
  // Each long option is given in its shortest unique form, so a new option sharing one of these
  // beginnings would make the run fail with status 4.
  SettingsRun run = run_for_settings({"--p", "5", "--fi", "60", "--e", "7", "--r", "9", "--o", "x.rtf", "--hp",
                                      "--c", "--b", "--ht", "doc.scv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.settings.paragraph_indent, 5);
  EXPECT_EQ(run.settings.fill_column, 60);
  EXPECT_EQ(run.settings.error_limit, 7);
  EXPECT_EQ(run.settings.reference_limit, 9);
  EXPECT_TRUE(run.settings.help_project);
  EXPECT_TRUE(run.settings.contents_file);
  EXPECT_TRUE(run.settings.browse_sequences);
  EXPECT_TRUE(run.settings.html_help);
  // Shows that the four switches are off by default, so the values above can only come from the
  // options.
  SettingsRun plain = run_for_settings({"doc.scv"});
  EXPECT_FALSE(plain.settings.help_project || plain.settings.contents_file || plain.settings.browse_sequences ||
               plain.settings.html_help);
  // "--h" could be --hpj, --help or --html-help.
  EXPECT_EQ(run_for_settings({"--h", "doc.scv"}).status, 4);
}

}  // namespace
