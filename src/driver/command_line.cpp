#include "driver/command_line.h"

#include <getopt.h>

#include <exception>
#include <vector>

#include "converter.h"
#include "environments/conditionals.h"
#include "footnotes/footnotes.h"
#include "output/layout_commands.h"
#include "reader/scanning.h"

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 2;
constexpr int kEngineMajor = 1;
constexpr int kEngineMinor = 55;

// A colon marks an option that takes an argument, so V alone takes none. There is no leading
// colon, so getopt_long prints its own complaint and returns '?' both for an unknown option and
// for a missing argument.
constexpr char kShortOptions[] = "D:U:I:f:o:p:e:r:s:V";

// Long options that have no short form get codes above the byte range.
enum LongOnly {
  OPT_NO_HEADERS = 256, OPT_NO_POINTER_VALIDATE, OPT_NO_VALIDATE, OPT_NO_SPLIT, OPT_NO_WARN,
  OPT_NUMBER_FOOTNOTES, OPT_NO_NUMBER_FOOTNOTES, OPT_VERBOSE, OPT_HELP_PROJECT, OPT_CONTENTS,
  OPT_BROWSE, OPT_HELP, OPT_HTML_HELP
};

const struct option kLongOptions[] = {
    {"error-limit", required_argument, nullptr, 'e'},
    {"fill-column", required_argument, nullptr, 'f'},
    {"footnote-style", required_argument, nullptr, 's'},
    {"no-headers", no_argument, nullptr, OPT_NO_HEADERS},
    {"no-pointer-validate", no_argument, nullptr, OPT_NO_POINTER_VALIDATE},
    {"no-validate", no_argument, nullptr, OPT_NO_VALIDATE},
    {"no-split", no_argument, nullptr, OPT_NO_SPLIT},
    {"no-warn", no_argument, nullptr, OPT_NO_WARN},
    {"number-footnotes", no_argument, nullptr, OPT_NUMBER_FOOTNOTES},
    {"no-number-footnotes", no_argument, nullptr, OPT_NO_NUMBER_FOOTNOTES},
    {"output", required_argument, nullptr, 'o'},
    {"paragraph-indent", required_argument, nullptr, 'p'},
    {"reference-limit", required_argument, nullptr, 'r'},
    {"verbose", no_argument, nullptr, OPT_VERBOSE},
    {"version", no_argument, nullptr, 'V'},
    // Each of these begins with a letter no older option begins with, so
    // every abbreviation accepted before stays unique ("--p" is --paragraph-indent).
    {"hpj", no_argument, nullptr, OPT_HELP_PROJECT},
    {"contents", no_argument, nullptr, OPT_CONTENTS},
    {"browse", no_argument, nullptr, OPT_BROWSE},
    {"help", no_argument, nullptr, OPT_HELP},
    // "--h" was ambiguous before it and "--he" still means --help.
    {"html-help", no_argument, nullptr, OPT_HTML_HELP},
    {nullptr, 0, nullptr, 0},
};

// A format string: one %s and four %d, in the order in which usage_text passes its values. A
// literal percent sign would have to be doubled.
constexpr char kUsage[] =
    "Usage: %s [options] scrivo-file...\n"
    "\n"
    "This program accepts as input files of scrivo commands and text\n"
    "and outputs an RTF file.\n"
    "\n"
    "The options are:\n"
    "`-I DIR'              to add DIR to the directory search list for including\n"
    "\t\t      files with the `@include' command.\n"
    "-D VAR                to define a variable, as with `@set'.\n"
    "-U VAR                to undefine a variable, as with `@clear'.\n"
    "`--no-validate'       to suppress node cross reference validation.\n"
    "`--no-warn'           to suppress warning messages (errors are still output).\n"
    "`--no-split'          to suppress the splitting of large files.\n"
    "`--no-headers'        to suppress the output of Node: Foo headers.\n"
    "`--verbose'           to print information about what is being done.\n"
    "`--version'           to print the version number of Pagewright.\n"
    "`--output FILE' or `-o FILE'\n"
    "\t\t      to specify the output file.  When you specify the\n"
    "\t\t      output file in this way, any `@setfilename' in the\n"
    "\t\t      input file is ignored.\n"
    "`--paragraph-indent NUM'\n"
    "\t\t      to set the paragraph indent to NUM (default %d).\n"
    "`--fill-column NUM'   to set the filling column to NUM (default %d).\n"
    "`--error-limit NUM'   to set the error limit to NUM (default %d).\n"
    "`--reference-limit NUM'\n"
    "\t\t      to set the reference warning limit to NUM (default %d).\n"
    "`--footnote-style STYLE'\n"
    "\t\t      to set the footnote style to STYLE.  STYLE should\n"
    "\t\t      either be `separate' to place footnotes in their own\n"
    "\t\t      node, or `end', to place the footnotes at the end of\n"
    "\t\t      the node in which they are defined (the default).\n";

// What --help adds to the option list, in its layout.
constexpr char kHelpOptions[] =
    "`--hpj'               to write a help project file NAME.hpj beside the RTF file.\n"
    "`--contents'          to write a contents file NAME.cnt beside the RTF file.\n"
    "`--browse'            to give the topics browse sequences in reading order.\n"
    "`--html-help'         to write an HTML Help project NAME.hhp beside the RTF file,\n"
    "\t\t      with NAME.hhc, NAME.hhk and the pages in NAME.html.\n"
    "`--help'              to print this text and exit.\n";

// Status 0 means that no error was counted. A stopped reading also ends with 1, and 2 covers
// counted errors as well as an internal error.
constexpr int EXIT_GAVE_UP = 1;
constexpr int EXIT_ERRORS = 2;
constexpr int EXIT_USAGE = 4;

// Ends a run whose reading stopped: the RTF file is finished; the message of
// an internal error, given, may itself reach the error limit.
int finish_stopped_run(Converter& cv, int status, const char* internal_error = nullptr) {
  // An exception thrown inside one of run_program's handlers is not caught by the handlers beside
  // it, so a GaveUp raised while finishing must be caught here. It then replaces the status passed
  // in.
  try {
    if (internal_error != nullptr) report_error(cv, "internal error: %s", internal_error);
    // The output is finished before standard output is checked, because with "-o -" the closing
    // braces go there too and their write can fail.
    finish_stopped_output(cv);
    check_standard_output(cv);
  } catch (const GaveUp&) {
    cv.document.owned_stream.reset();
    return EXIT_GAVE_UP;
  }
  return status;
}

// Returns the status so that callers can leave with "return print_usage(cv)". The text shows the
// settings as they are now, including those changed by earlier options.
int print_usage(Converter& cv) {
  cv.platform.write_stderr(usage_text(cv));
  return EXIT_USAGE;
}

// Applies one option. Returns false when its argument is rejected.
bool apply_option(Converter& cv, int option, const char* argument) {
  Settings& settings = cv.settings;
  std::string text = argument != nullptr ? argument : "";
  switch (option) {
    case 'e': return parse_leading_int(argument, settings.error_limit);
    case 'f': return parse_leading_int(argument, settings.fill_column);
    case 'r': return parse_leading_int(argument, settings.reference_limit);
    case 's': return apply_footnote_style(cv, text) == 0;
    case 'p': return apply_paragraph_indent(cv, text) == 0;
    case 'o': settings.command_line_output = text; return true;
    case 'D': variable_command(cv, VARIABLE_SET, text, 'D'); return true;
    case 'U': variable_command(cv, VARIABLE_CLEAR, text, 'U'); return true;
    case 'I':
      // Appended in place: rebuilding the path for each option would cost the square of their number.
      if (!settings.include_path) settings.include_path = ".";
      settings.include_path->append(":").append(text);
      return true;
    case OPT_NO_HEADERS: settings.no_headers = true; return true;
    case OPT_NO_POINTER_VALIDATE:
    case OPT_NO_VALIDATE: settings.validation_enabled = false; return true;
    case OPT_NO_SPLIT: settings.split_output = false; return true;
    case OPT_NO_WARN: settings.warnings_enabled = false; return true;
    case OPT_NUMBER_FOOTNOTES: settings.number_footnotes = true; return true;
    case OPT_NO_NUMBER_FOOTNOTES: settings.number_footnotes = false; return true;
    case OPT_VERBOSE: settings.verbose = true; return true;
    case OPT_HELP_PROJECT: settings.help_project = true; return true;
    case OPT_CONTENTS: settings.contents_file = true; return true;
    case OPT_BROWSE: settings.browse_sequences = true; return true;
    case OPT_HTML_HELP: settings.html_help = true; return true;
    default: return false;
  }
}

// The option whose value was just rejected, as typed and without any
// "=VALUE": the word getopt_long took it from is the last one it stepped
// over, or the one before when the value stood apart.
std::string option_as_typed(char* const* words, int next, int option, const char* value) {
  const char* word = words[next - 1];
  if (next >= 2 && value == word) word = words[next - 2];
  const std::string_view typed(word);
  if (!typed.starts_with("--")) return std::string{'-', static_cast<char>(option)};
  return std::string(typed.substr(0, typed.find('=')));
}

// A value that was rejected is named before the usage text.
int reject_option_value(Converter& cv, char* const* words, int option) {
  cv.platform.write_stderr(format_text("%s: invalid argument `%s' for `%s'\n", cv.settings.program_name.c_str(),
                                       optarg != nullptr ? optarg : "",
                                       option_as_typed(words, optind, option, optarg).c_str()));
  return print_usage(cv);
}

}  // namespace

std::string base_name_of(const std::string& path) {
  // Without a "/" rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.rfind('/') + 1);
  std::size_t dot = name.rfind('.');
  // Only the last path component is searched, so the dot in "dir.d/prog" does not count. A name
  // whose only dot comes first gives an empty string.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string usage_text(const Converter& cv) {
  const Settings& s = cv.settings;
  // The newline added at the end is the empty line before which help_text inserts its own lines,
  // so the two functions must change together.
  return format_text(kUsage, s.program_name.c_str(), s.paragraph_indent, s.fill_column, s.error_limit,
                     s.reference_limit) +
         "\n";
}

std::string help_text(const Converter& cv) {
  std::string text = usage_text(cv);
  text.insert(text.size() - 1, kHelpOptions);  // before the empty line that ends the text
  return text;
}

void print_version(Converter& cv) {
  cv.platform.write_stderr(format_text("This is Topicsmith version %d.%d (Orvale Pagewright version %d.%d).\n",
                                       kVersionMajor, kVersionMinor, kEngineMajor, kEngineMinor));
}

int run_program(Converter& cv, int argc, char** argv) {
  set_active_converter(&cv);
  struct Deactivate {
    ~Deactivate() { set_active_converter(nullptr); }
  } deactivate;

  cv.settings.program_name = base_name_of(argc > 0 && argv[0] != nullptr ? argv[0] : "topicsmith");
  // getopt_long permutes the words it is given: it gets a copy.
  std::vector<char*> words(argv, argv + argc);
  words.push_back(nullptr);
  try {
    optind = 0;  // a full restart, which also reads POSIXLY_CORRECT again
    for (;;) {
      int option = getopt_long(argc, words.data(), kShortOptions, kLongOptions, nullptr);
      if (option == -1) break;
      if (option == 'V') {
        print_version(cv);
        return 0;
      }
      if (option == OPT_HELP) {
        cv.platform.write_stdout(help_text(cv));
        check_standard_output(cv);
        return cv.diagnostics.error_count > 0 ? EXIT_ERRORS : 0;
      }
      if (option == '?' || option == ':') return print_usage(cv);
      if (!apply_option(cv, option, optarg)) return reject_option_value(cv, words.data(), option);
    }
    if (optind >= argc) return print_usage(cv);
    if (cv.settings.verbose) print_version(cv);
    for (int i = optind; i < argc; i++) convert_file(cv, words[static_cast<std::size_t>(i)]);
  } catch (const GaveUp&) {
    cv.document.owned_stream.reset();  // the output stays unfinished, as far as it was written
    return EXIT_GAVE_UP;
  } catch (const ReadingStopped&) {
    return finish_stopped_run(cv, EXIT_GAVE_UP);
  } catch (const std::exception& failure) {
    // A defect, never a planned path: said once, and the file is still finished.
    return finish_stopped_run(cv, EXIT_ERRORS, failure.what());
  }
  check_standard_output(cv);
  return cv.diagnostics.error_count > 0 ? EXIT_ERRORS : 0;
}
