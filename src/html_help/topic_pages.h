// The second pass over the RTF: the body of each topic's page, as the RTF's
// own state rules give it. Paragraph words last until the next "\pard",
// character words until their group ends, and a group open across a "\pard"
// goes on in the next paragraph.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "html_help/paragraph_html.h"

class PageNames;
class RtfReader;

// A jump into another help file: "CTX @FILE.hlp" gives CTX and FILE.
struct ExternalJump {
  bool is_external = false;
  std::string context, file;
};
ExternalJump parse_external_jump(std::string_view hidden);

class TopicPages {
 public:
  using Warn = std::function<void(int line, const std::string& message)>;
  // Called with each topic's number and the next piece of its page body,
  // last at the topic's end; false stops the pass. A large page (a printed
  // index) comes in pieces of some 64 kB, so that it is never held whole.
  using PageDone = std::function<bool(std::size_t topic, const std::string& body, bool last)>;

  TopicPages(RtfReader& reader, const PageNames& names, bool has_prelude, Warn warn);
  // Reads the whole RTF; false if a PageDone call stopped it.
  bool run(const PageDone& done);

 private:
  enum GroupRole { GROUP_TEXT, GROUP_LABEL, GROUP_HIDDEN };
  struct Group {
    PageCharFormat format;
    GroupRole role = GROUP_TEXT;
    std::size_t link_open = 0;
    bool paragraph_level = false;  // opened right inside the document's group
    std::size_t first_item = 0;
    int heading_level = -1;        // while its first words are read: 1, 2 or 0
  };

  void word(std::string_view name, int number, bool has_number, bool group_start);
  void text(std::string_view bytes);
  void open_group();
  void close_group();
  void end_paragraph();
  void resolve_pending_label();
  void resolve_jump(std::size_t open, const std::string& hidden);
  bool finish_page(const PageDone& done);
  void spill();  // hands on a body grown past a piece
  PageCharFormat& format() { return groups_.back().format; }

  RtfReader& reader_;
  const PageNames& names_;
  Warn warn_;
  std::vector<Group> groups_;
  PageParagraphFormat paragraph_format_;
  Paragraph paragraph_;
  std::vector<HeadingPart> heading_parts_;  // groups of the paragraph that show text
  std::string body_;
  std::string hidden_;
  bool has_pending_label_ = false;
  std::size_t pending_label_ = 0;
  char mark_ = 0;  // the last text byte, while it may be a footnote's mark
  char group_mark_ = 0;
  bool writing_ = false;  // false before the first "\page" without a prelude
  std::size_t topic_ = 0;
  const PageDone* done_ = nullptr;
  bool stopped_ = false;
};
