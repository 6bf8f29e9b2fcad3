// Every fast path held to the general path it stands for: put_char's
// shortcut to its general steps, a run put in one step to put_char byte by
// byte, the reader's runs to its byte-by-byte steps, and each text printed
// without being read to its reading (settings.general_steps_only turns the
// last two off).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "converter.h"
#include "driver/command_line.h"
#include "environments/simple_commands.h"
#include "fake_platform.h"
#include "indices/index_printing.h"
#include "indices/plain_entry_text.h"
#include "nodes/cross_references.h"
#include "nodes/references.h"
#include "output/paragraph_format.h"
#include "reader/macros.h"
#include "reader/scanning.h"

namespace {

// Random text of the pieces the reader's text rules tell apart: plain words,
// blanks, hyphens and quotes alone and paired, commands, braces, bytes the
// output escapes and, now and then, a line end.
std::string random_text(std::mt19937& random, std::size_t max_pieces) {
  static const std::vector<std::string> kPieces = {
      "word", "a", "Two words", "x.", "(1)", ",", ":", " ", " ", "  ", "\t", "-", "--", "---", "`", "``", "'", "''",
      "'`", "?", "!", ";~", "@code{", "@samp{", "@kbd{", "@var{", "@w{", "@sc{", "}", "}", "{", "@@", "@{", "@}",
      "@dots{}", "@bullet{}", "@minus{}", "@value{v}", "@nosuch", "@*", "@.", "\\", "\xE9", "\x80", "\xFF", "\x01",
      "\x7F", "\n",
  };
  std::string text;
  const std::size_t pieces = random() % (max_pieces + 1);
  for (std::size_t i = 0; i < pieces; i++) {
    // Mostly words and blanks, as texts are.
    const std::size_t pick = random() % 3 == 0 ? random() % kPieces.size() : random() % 9;
    text += kPieces[pick];
  }
  return text;
}

// A random Scrivo document built of the constructs whose text the fast paths
// write: headings, menus, list markers, table headings, definitions,
// footnotes, values, cross references and printed indices.
std::string random_document(std::mt19937& random) {
  const auto text = [&] { return random_text(random, 6); };
  const auto line = [&] {
    std::string t = text();
    for (char& c : t) {
      if (c == '\n') c = ' ';
    }
    return t;
  };
  std::string doc = "@setfilename doc.rtf\n@set v " + line() + "\n@node Top\n@top " + line() + "\n";
  const int parts = 1 + static_cast<int>(random() % 8);
  for (int part = 0; part < parts; part++) {
    switch (random() % 13) {
      case 0: doc += text() + "\n\n"; break;
      case 1:
        doc += "@menu\n* " + line() + "::  " + line() + "\n* " + line() + ": " + line() + ". " + line() + "\n@end menu\n";
        break;
      case 2: doc += "@itemize @bullet\n@item " + line() + "\n@end itemize\n"; break;
      case 3: doc += "@itemize " + line() + "\n@item " + line() + "\n@end itemize\n"; break;
      case 4: doc += "@table @code\n@item " + line() + "\n" + text() + "\n@end table\n"; break;
      case 5: doc += "@table @asis\n@item " + line() + "\n@end table\n"; break;
      case 6: doc += "@deffn Command " + line() + "\n" + text() + "\n@end deffn\n"; break;
      case 7: doc += (random() % 2 ? "@cindex " : "@findex ") + line() + "\n"; break;
      case 8: doc += "@xref{" + line() + "}.\n"; break;
      case 9: doc += "@example\n" + text() + "\n@end example\n"; break;
      case 10: doc += line() + "@footnote{" + line() + "}\n"; break;
      case 11: doc += "@node " + line() + "\n@chapter " + line() + "\n"; break;
      default: doc += "@printindex cp\n@printindex fn\n"; break;
    }
  }
  return doc + "@bye\n";
}

struct Converted {
  std::string rtf, err;
  int status;
};

Converted convert(const std::string& document, const std::vector<std::string>& options, bool general_steps_only) {
  FakePlatform fake;
  fake.files["doc.scv"] = document;
  std::vector<std::string> words{"topicsmith"};
  words.insert(words.end(), options.begin(), options.end());
  words.push_back("doc.scv");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Converter cv(fake);
  cv.settings.general_steps_only = general_steps_only;
  const int status = run_program(cv, static_cast<int>(argv.size()) - 1, argv.data());
  return {fake.outputs.empty() ? "" : fake.outputs.begin()->second, fake.err, status};
}

// One converter that takes the fast paths and one that takes the general
// steps, in the same state.
struct Twins {
  FakePlatform fake_fast, fake_general;
  Converter fast{fake_fast}, general{fake_general};
  Twins() {
    general.settings.general_steps_only = true;
    for (Converter* cv : {&fast, &general}) {
      cv->document.rtf_stream = cv == &fast ? &fake_fast.standard_output() : &fake_general.standard_output();
      cv->settings.error_limit = 0;
      cv->format.suppress_paragraph_format = 0;
      cv->input.file_name = "doc.scv";
      cv->input.line = 7;
      cv->nodes.current_node_name = "Here";
      cv->nodes.has_current_node = true;
    }
  }
  template <class Change>
  void both(Change change) {
    change(fast);
    change(general);
  }
};

// Everything either way of writing could leave differently.
std::string state(Converter& cv, const FakePlatform& fake) {
  const Output& out = cv.output;
  std::string s = fake.out + "|" + std::string(out.paragraph_buffer.view()) + "|" + fake.err + "|" +
                  cv.reader.command_name + "|" + std::to_string(cv.reader.brace_frames.size());
  for (long value : {out.out_column, static_cast<long>(out.last_char), static_cast<long>(out.after_newline),
                     static_cast<long>(out.pending_spaces), static_cast<long>(out.item_text_pending),
                     static_cast<long>(out.non_breaking_depth), static_cast<long>(cv.format.paragraph_open),
                     static_cast<long>(cv.format.paragraph_restarted), static_cast<long>(cv.format.restarted_empty),
                     static_cast<long>(cv.format.in_fixed_width_font), static_cast<long>(cv.input.line),
                     static_cast<long>(cv.input.interpret_depth), static_cast<long>(cv.input.bound.text_pushed)}) {
    s += "|" + std::to_string(value);
  }
  for (const NodeReference& ref : cv.references.reference_list) s += "|ref:" + std::to_string(ref.line);
  return s;
}

// Text with nothing to escape, which the reader may send as a plain run.
bool is_plain_run(const std::string& text) {
  for (char c : text) {
    if (c < ' ' || c >= 127 || c == '{' || c == '}' || c == '\\') return false;
  }
  return true;
}

// Random texts, written by each fast path and by the general steps, must give
// the same bytes and leave the same state: whole documents in random
// options, and each path by itself in random states (fill columns and modes,
// fixed-width and non-breaking text, index printing, a pending item, a menu
// without headers, macros in the commands' place) changed between its steps;
// an index entry's keyword taken as it stands against its reading.
TEST(FastPaths, WriteWhatTheGeneralStepsWrite) {
  std::mt19937 random(20270103);
  for (int round = 0; round < 300; round++) {
    const std::string document = random_document(random);
    std::vector<std::string> options;
    if (random() % 3 == 0) options.push_back("--no-headers");
    if (random() % 2 == 0) options.push_back("--fill-column=" + std::to_string(random() % 40));
    if (random() % 3 == 0) options.push_back("--footnote-style=separate");
    if (random() % 2 == 0) options.push_back("--no-validate");
    const Converted fast = convert(document, options, false);
    const Converted general = convert(document, options, true);
    ASSERT_EQ(fast.rtf, general.rtf) << document;
    ASSERT_EQ(fast.err, general.err) << document;
    ASSERT_EQ(fast.status, general.status) << document;
  }

  for (int round = 0; round < 400; round++) {
    Twins twins;
    const int fill_column = random() % 4 == 0 ? 30000 : static_cast<int>(random() % 40) - 2;
    const int fill_mode = static_cast<int>(random() % 2);
    const bool open_paragraph = random() % 2 == 0;
    twins.both([&](Converter& cv) {
      cv.settings.fill_column = fill_column;
      cv.output.fill_mode = fill_mode;
      interpret_text(cv, "@set v " + std::string(open_paragraph ? "a-b" : "x``y''") + "\n");
      if (open_paragraph) interpret_text(cv, "Some words");
    });
    for (int step = 0; step < 40; step++) {
      const std::string text = random_text(random, 8);
      const unsigned what = random() % 25;
      switch (what) {
        // What other commands change between two texts.
        case 0: twins.both([](Converter& cv) { cv.output.fill_mode ^= 1; }); break;
        case 1: twins.both([](Converter& cv) { cv.output.item_text_pending = 1; }); break;
        case 2: twins.both([](Converter& cv) { cv.format.restarted_empty = 1; }); break;
        case 3: twins.both([](Converter& cv) { cv.settings.no_headers = !cv.settings.no_headers; }); break;
        case 4: twins.both([](Converter& cv) { cv.references.menu_depth ^= 1; }); break;
        case 5: twins.both([](Converter& cv) { cv.output.non_breaking_depth ^= 1; }); break;
        case 6: twins.both([](Converter& cv) { cv.format.in_fixed_width_font ^= 1; }); break;
        case 7: twins.both([](Converter& cv) { cv.indices.index_printing = !cv.indices.index_printing; }); break;
        case 8: twins.both([](Converter& cv) { end_paragraph(cv); }); break;
        case 9: {
          const std::string name = random() % 2 ? "code" : "xref";
          twins.both([&](Converter& cv) { store_macro(cv, name, "M", "doc.scv", 1); });
          break;
        }
        // put_char, its shortcut against its general steps.
        case 10:
        case 11: {
          for (char c : text) {
            put_char(twins.fast, static_cast<signed char>(c));
            put_char_in_general(twins.general, static_cast<signed char>(c));
          }
          if (random() % 8 == 0) {
            put_char(twins.fast, MARKED_PERIOD);
            put_char_in_general(twins.general, MARKED_PERIOD);
          }
          break;
        }
        // A run in one step against put_char's general steps byte by byte.
        case 12:
        case 13:
          if (what == 12 && is_plain_run(text)) {
            put_plain_run(twins.fast, text);
          } else {
            put_text_run(twins.fast, text);
          }
          for (char c : text) put_char_in_general(twins.general, static_cast<signed char>(c));
          break;
        // Generated text: printed where it reads as typed, or read.
        case 14:
        case 15:
          twins.both([&](Converter& cv) { interpret_text(cv, text); });
          break;
        case 16:
          interpret_as_markup(twins.fast, text);
          interpret_text(twins.general, text);
          break;
        case 17:
          twins.both([&](Converter& cv) { interpret_text(cv, "@set v " + text.substr(0, text.find('\n')) + "\n"); });
          twins.both([&](Converter& cv) { interpret_text(cv, "@value{v}"); });
          break;
        case 18:
        case 19: {
          IndexEntry entry;
          entry.text = text;
          entry.code_font = what == 19;
          twins.both([&](Converter& cv) { write_entry_text(cv, entry); });
          break;
        }
        case 20:
          twins.both([&](Converter& cv) { write_jump_line(cv, text); });
          break;
        // An index entry's keyword: taken as it stands where it is its own plain text, or read.
        case 21: {
          const bool code_font = random() % 2 == 0;
          const int fixed_width_around = static_cast<int>(random() % 2);
          std::string taken, read;
          plain_entry_text(twins.fast, text, code_font, fixed_width_around, taken);
          plain_entry_text_by_reading(twins.general, text, code_font, fixed_width_around, read);
          ASSERT_EQ(taken, read) << "text \"" << text << '"';
          break;
        }
        default: {
          static const char* const kNames[] = {"code", "samp",   "kbd",   "file", "var",
                                               "asis", "bullet", "minus", "b",    "w"};
          const std::string markup = std::string("@") + kNames[random() % 10] + "{" + text + "}";
          if (!run_simple_braced_command(twins.fast, markup)) interpret_text(twins.fast, markup);
          interpret_text(twins.general, markup);
          break;
        }
      }
      ASSERT_EQ(state(twins.fast, twins.fake_fast), state(twins.general, twins.fake_general))
          << "round " << round << " step " << step << " kind " << what << " text \"" << text << '"';
    }
    twins.both([](Converter& cv) { flush_paragraph(cv); });
    EXPECT_EQ(twins.fake_fast.out, twins.fake_general.out);
  }
}

}  // namespace
