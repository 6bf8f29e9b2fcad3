// The help project file and the contents file beside the RTF file: what they
// hold, when they are written, and what happens when they cannot be.
#include "driver/help_project.h"

#include <gtest/gtest.h>

#include "conversion.h"

namespace {

const std::string kDocument =
    "@setfilename doc.rtf\n@settitle The @code{tool} Guide\n"
    "@node Top\n@top Home\n@menu\n* One::\n@end menu\n"
    "@node One\n@chapter One\n";

TEST(HelpProject, EverySectionWithAllOptions) {
  ConversionResult r = run_words({"--hpj", "--contents", "--browse", "doc.scv"}, {{"doc.scv", kDocument}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.outputs["doc.hpj"],
            "[OPTIONS]\n"
            "TITLE=The tool Guide\n"
            "CONTENTS=Top\n"
            "ERRORLOG=doc.err\n"
            "CNT=doc.cnt\n"
            "\n[FILES]\n"
            "doc.rtf\n"
            "\n[CONFIG]\n"
            "BrowseButtons()\n");
  EXPECT_EQ(r.outputs["doc.cnt"], ":Base doc.hlp\n:Title The tool Guide\n1 Home=Top\n1 One=One\n");
  EXPECT_EQ(keys_of(r.outputs), (std::vector<std::string>{"doc.cnt", "doc.hpj", "doc.rtf"}));
}

TEST(HelpProject, WithoutContentsOrBrowseTheirLinesAreLeftOut) {
  ConversionResult r = run_words({"--hpj", "doc.scv"}, {{"doc.scv", kDocument}});
  EXPECT_EQ(r.outputs["doc.hpj"],
            "[OPTIONS]\nTITLE=The tool Guide\nCONTENTS=Top\nERRORLOG=doc.err\n\n[FILES]\ndoc.rtf\n");
  EXPECT_EQ(r.outputs.count("doc.cnt"), 0u);
  // The RTF file is what it is without the option.
  EXPECT_EQ(r.outputs["doc.rtf"], run_words({"doc.scv"}, {{"doc.scv", kDocument}}).outputs["doc.rtf"]);
}

// TITLE: the first @settitle line that is read, else the Top node's first
// heading, else the output name without its suffix. CONTENTS: Top's context
// string, else the first node's, else none.
TEST(HelpProject, TitleAndContentsFallBack) {
  struct Row {
    std::string body;
    std::string title;
    std::string contents;  // the CONTENTS line, or empty
  };
  const Row rows[] = {
      {"@ignore\n@settitle Skipped\n@end ignore\n@settitle First\n@settitle Second\n@node Top\n@top Home\n",
       "First", "CONTENTS=Top\n"},
      {"@settitle caf\xE9 @samp{x} @@ = @dots{}\n", "caf\xE9 'x' @ = ...", ""},
      {"@node top\n@top The @emph{Home} page\n", "The Home page", "CONTENTS=Top\n"},
      {"@node First node\n@chapter One\n@node Top\n", "manual", "CONTENTS=Top\n"},
      {"@node First node\n@chapter One\n", "manual", "CONTENTS=First_node\n"},
      {"No nodes.\n", "manual", ""},
      {"@settitle\n@node Top\n@top Home\n", "Home", "CONTENTS=Top\n"},
  };
  for (const Row& row : rows) {
    ConversionResult r = convert_document("@setfilename manual.rtf\n" + row.body, {"--hpj", "--no-validate"});
    EXPECT_EQ(r.outputs["manual.hpj"],
              "[OPTIONS]\nTITLE=" + row.title + "\n" + row.contents + "ERRORLOG=manual.err\n\n[FILES]\nmanual.rtf\n")
        << row.body;
  }
}

// The title's markup is read like the document's: its messages name its line.
TEST(HelpProject, TitleMarkupErrorsAreLocated) {
  ConversionResult r = convert_body("Text\n@settitle A @nosuch title\n", {"--hpj"});
  EXPECT_EQ(r.err, "doc.scv:3: Unknown folio command `nosuch'.\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.outputs["doc.hpj"].find("TITLE=A  title\n"), std::string::npos) << r.outputs["doc.hpj"];
  // Without the option the line is skipped unread.
  EXPECT_EQ(convert_body("Text\n@settitle A @nosuch title\n").status, 0);
}

TEST(HelpProject, NamesBesideAnRtfFileInAnotherDirectory) {
  FakePlatform fake;
  fake.directories.insert("out");
  ConversionResult r =
      run_words({"--hpj", "--contents", "doc.scv"}, {{"doc.scv", "@setfilename out/guide.v2.rtf\n"}}, &fake);
  EXPECT_EQ(r.outputs["out/guide.v2.hpj"],
            "[OPTIONS]\nTITLE=guide.v2\nERRORLOG=guide.v2.err\nCNT=guide.v2.cnt\n\n[FILES]\nguide.v2.rtf\n");
  EXPECT_EQ(r.outputs["out/guide.v2.cnt"], ":Base guide.v2.hlp\n:Title guide.v2\n");
}

TEST(HelpProject, NothingBesideStandardOutputOrAnUnfinishedRtfFile) {
  ConversionResult piped = run_words({"--hpj", "--contents", "-o", "-", "doc.scv"}, {{"doc.scv", kDocument}});
  EXPECT_TRUE(piped.outputs.empty());
  EXPECT_EQ(piped.status, 0);

  FakePlatform fake;
  fake.full_files.insert("doc.rtf");
  ConversionResult full = run_words({"--hpj", "--contents", "doc.scv"}, {{"doc.scv", kDocument}}, &fake);
  EXPECT_EQ(full.err, "doc.rtf: No space left on device\n");
  EXPECT_EQ(keys_of(full.outputs), (std::vector<std::string>{"doc.rtf"}));
}

TEST(HelpProject, AnRtfFileNamedLikeOneOfThemIsNotOverwritten) {
  for (const std::string name : {"doc.hpj", "doc.cnt"}) {
    ConversionResult r = run_words({"--hpj", "--contents", "-o", name, "doc.scv"}, {{"doc.scv", kDocument}});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.err, "`" + name + "' would overwrite the RTF file; not written\n");
    EXPECT_TRUE(is_whole_rtf(r.outputs[name])) << name;
    EXPECT_EQ(r.outputs.size(), 2u);  // the RTF file and the other one
  }
}

// A file that cannot be written is a system error with its name; an older
// file of that name stays whole, and no temporary file is left.
TEST(HelpProject, FailuresNameTheFileAndLeaveNoHalfWrittenFile) {
  FakePlatform fake;
  fake.unwritable.insert("doc.hpj");
  fake.unrenamable.insert("doc.cnt");
  fake.outputs["doc.cnt"] = "the old contents file";
  ConversionResult r = run_words({"--hpj", "--contents", "doc.scv"}, {{"doc.scv", kDocument}}, &fake);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "doc.hpj: Permission denied\ndoc.cnt: Permission denied\n");
  EXPECT_EQ(r.outputs["doc.cnt"], "the old contents file");
  EXPECT_TRUE(is_whole_rtf(r.outputs["doc.rtf"]));
  EXPECT_EQ(keys_of(r.outputs), (std::vector<std::string>{"doc.cnt", "doc.rtf"}));
}

TEST(HelpProject, AnOlderFileIsReplacedWhole) {
  FakePlatform fake;
  fake.outputs["doc.hpj"] = std::string(1000, 'x');
  ConversionResult r = run_words({"--hpj", "doc.scv"}, {{"doc.scv", kDocument}}, &fake);
  EXPECT_TRUE(r.outputs["doc.hpj"].starts_with("[OPTIONS]\nTITLE=The tool Guide\n"));
  EXPECT_TRUE(r.outputs["doc.hpj"].ends_with("[FILES]\ndoc.rtf\n"));
}

TEST(HelpProject, SplitOutputPath) {
  struct Row {
    const char* path;
    const char* directory;
    const char* name;
  };
  const Row rows[] = {{"doc.rtf", "", "doc"},         {"out/doc.rtf", "out/", "doc"},
                      {"/a.b/doc", "/a.b/", "doc"},   {"guide.v2.rtf", "", "guide.v2"},
                      {".hidden", "", ".hidden"},     {"dir/", "dir/", ""}};
  for (const Row& row : rows) {
    std::string directory, name;
    split_output_path(row.path, directory, name);
    EXPECT_EQ(directory, row.directory) << row.path;
    EXPECT_EQ(name, row.name) << row.path;
  }
}

}  // namespace

namespace {

// The @settitle line is read after the RTF file is complete: whatever its
// markup does, the RTF file stays what it is without the option.
TEST(HelpProject, HostileTitlesLeaveTheRtfFileAlone) {
  const std::string titles[] = {
      "@bye",
      "@include self.scv",
      "@include missing.scv",
      "@end example",
      "@node Sneaky",
      "Mark@footnote{note @footnote{inner}}",
      "@code{open @emph{more",
      "}}} closers",
      "@value{undefined} @value{",
      "@set x y",
      "@settitle again",
      "@example",
      "@menu",
      "@center centred",
      "@printindex cp",
      "@xref{Top}",
      "@cindex entry",
      "@macro",
      "@iffolio",
      std::string(100000, '@') + "{",
  };
  for (const std::string& title : titles) {
    const std::string doc = "@setfilename doc.rtf\n@settitle " + title + "\n@node Top\n@top Home\n@cindex c\n";
    const std::map<std::string, std::string> files = {{"doc.scv", doc}, {"self.scv", "@settitle loop @include self.scv\n"}};
    ConversionResult plain = run_words({"--no-warn", "doc.scv"}, files);
    ConversionResult with = run_words({"--no-warn", "--hpj", "--contents", "doc.scv"}, files);
    EXPECT_EQ(with.outputs["doc.rtf"], plain.outputs["doc.rtf"]) << title.substr(0, 40);
    EXPECT_TRUE(with.outputs["doc.hpj"].starts_with("[OPTIONS]\nTITLE=")) << title.substr(0, 40);
    EXPECT_TRUE(with.outputs["doc.cnt"].starts_with(":Base doc.hlp\n:Title ")) << title.substr(0, 40);
  }
}

}  // namespace
