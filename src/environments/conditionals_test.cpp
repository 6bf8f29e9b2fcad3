#include "environments/conditionals.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion.h"

namespace {

TEST(Variables, LiveForTheWholeRunAcrossInputFiles) {
  // -D sets flag before the first file; the first file clears it and sets kept.
  const std::string test = "@ifset flag\nflag\n@end ifset\n@ifclear flag\nclear\n@end ifclear\n";
  ConversionResult r = run_words({"-D", "flag", "one.scv", "two.scv"},
                                 {{"one.scv", "@setfilename one.rtf\n" + test + "@clear flag\n@set kept v\n"},
                                  {"two.scv", "@setfilename two.rtf\n" + test + "@value{kept}\n"}});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(rtf_body(r.outputs["one.rtf"]), "flag\\par\n\\par\n");
  // The first paragraph of the run alone goes without paragraph-format control words.
  EXPECT_EQ(rtf_body(r.outputs["two.rtf"]), "\\pard{}clear v\\par\n\\par\n");
}

TEST(FalseConditional, ThatRunsToTheEndOfAnIncludedFileStopsThere) {
  ConversionResult r = convert_body("a\n@include inc.scv\nb\n", {}, {{"inc.scv", "@ifset x\nhidden\n"}});
  EXPECT_EQ(r.err, "./inc.scv:3: Expected `@end ifset'.\n");
  EXPECT_EQ(rtf_body(r.rtf), "a\\par\n\\par\n\\pard{}b\\par\n\\par\n");
}

TEST(Value, NameThatLeavesAGroupOpenIsLeftAsWritten) {
  // The heading opens its group inside the name and closes it after: taking the
  // name out would leave a closing brace without its group.
  ConversionResult r = convert_body("@value{@section}");
  EXPECT_EQ(r.err, "doc.scv:2: @value name opens or closes a group of its own; it is left as written.\n");
  EXPECT_TRUE(is_whole_rtf(r.rtf)) << r.rtf;
  // A name whose markup closes what it opens is still taken out and looked up.
  EXPECT_EQ(rtf_body(convert_body("@value{@code{x}}\n").rtf), "\\'7BNo Value For \"\\'7B\\'5Cf1 x\\'7D\"\\'7D\\par\n\\par\n");
}

// The text written for an unset name stays; beside it each name is reported
// once per source line, though headings and index entries are read more than
// once.
TEST(Value, AnUnsetNameIsReportedOncePerNameAndLine) {
  const std::string document =
      "@node Top\n"
      "@top Title @value{t}\n"                 // line 3, read twice after its newline: line 4
      "@value{a} @value{a} @value{b}\n"        // line 4: a once, b once
      "@value{a}\n"                            // line 5: a again, on its own line
      "@cindex entry @value{i}\n"              // line 6: read where the index is printed
      "@set s 1\n"
      "@value{s}\n"                            // set: nothing to report
      "@printindex cp\n"
      "@printindex cp\n";
  ConversionResult r = convert_body(document);
  EXPECT_EQ(r.err,
            "doc.scv:4: Warning: Variable `t' is not set.\n"
            "doc.scv:4: Warning: Variable `a' is not set.\n"
            "doc.scv:4: Warning: Variable `b' is not set.\n"
            "doc.scv:5: Warning: Variable `a' is not set.\n"
            "doc.scv:6: Warning: Variable `i' is not set.\n");
  EXPECT_EQ(r.status, 0);  // warnings are not errors
  EXPECT_NE(r.rtf.find("\\'7BNo Value For \"b\"\\'7D"), std::string::npos);
  EXPECT_NE(r.rtf.find("\\'7BNo Value For \"i\"\\'7D"), std::string::npos);

  ConversionResult quiet = convert_body(document, {"--no-warn"});
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.rtf, r.rtf);
  // The next file of the run reports its lines anew.
  ConversionResult twice = run_words({"one.scv", "two.scv"}, {{"one.scv", "@setfilename one.rtf\n@value{x}\n"},
                                                              {"two.scv", "@setfilename two.rtf\n@value{x}\n"}});
  EXPECT_EQ(twice.err,
            "one.scv:2: Warning: Variable `x' is not set.\n"
            "two.scv:2: Warning: Variable `x' is not set.\n");
}

}  // namespace
