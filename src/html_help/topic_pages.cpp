/*
 * Turns the RTF into HTML page bodies, one per topic, handed to a callback in pieces. run reads
 * tokens and keeps a stack of groups: words change the format of the top group or of the
 * paragraph, text and links collect in paragraph_, and end_paragraph writes them to body_. A jump
 * comes as two groups, a label and then its hidden context, so a closed label stays pending until
 * the hidden group resolves it or something else makes it plain text. The names and the prelude
 * flag must come from an index of the same RTF, or topic numbers and links won't match.
 */
#include "html_help/topic_pages.h"

#include "html_help/page_names.h"
#include "html_help/rtf_reader.h"
#include "html_help/topic_index.h"

// "Intro @other.hlp" gives context "Intro" and file "other"; "Intro @.hlp" leaves the file empty,
// which resolve_jump reports. Without " @" the result stays not external and the caller looks the
// context up among its own topics.
ExternalJump parse_external_jump(std::string_view hidden) {
  ExternalJump jump;
  const std::size_t at = hidden.find(" @");
  if (at == std::string_view::npos) return jump;
  jump.is_external = true;
  jump.context = hidden.substr(0, at);
  std::string_view file = hidden.substr(at + 2);
  if (file.size() >= 4) {
    std::string suffix = folded_context(file.substr(file.size() - 4));
    if (suffix == ".hlp") file.remove_suffix(4);
  }
  jump.file = file;
  return jump;
}

TopicPages::TopicPages(RtfReader& reader, const PageNames& names, bool has_prelude, Warn warn)
    : reader_(reader), names_(names), warn_(std::move(warn)), writing_(has_prelude) {}

bool TopicPages::run(const PageDone& done) {
  // With this base entry the stack's size is 2 inside the document's group and 3 in a group
  // directly within it; the size checks further down count on that.
  groups_.assign(1, Group{});  // outside the document's own group
  done_ = &done;
  stopped_ = false;
  bool group_start = false;
  for (;;) {
    // spill may set this while a word is being handled, so a stop takes effect before the next
    // token is read.
    if (stopped_) return false;
    const RtfToken token = reader_.next();
    const bool fresh = group_start;
    group_start = false;
    switch (token.kind) {
      case RTF_END:
        resolve_pending_label();
        if (paragraph_.has_content()) end_paragraph();
        return finish_page(done);
      case RTF_GROUP_OPEN:
        group_mark_ = mark_;
        mark_ = 0;
        open_group();
        group_start = true;
        break;
      case RTF_GROUP_CLOSE:
        mark_ = 0;
        close_group();
        break;
      case RTF_TEXT:
        mark_ = token.text.back();
        text(token.text);
        break;
      case RTF_WORD:
        mark_ = 0;
        if (fresh && is_skipped_destination(token.word)) {
          // The mark, such as "+", came as text before its group opened and is already in the
          // paragraph, so it is taken back.
          if (token.word == "footnote") paragraph_.remove_last_byte(group_mark_);
          reader_.skip_group();
          // Skipping the group takes its closing brace too, so no close token will come to pop
          // this entry.
          groups_.pop_back();
          break;
        }
        if (token.word == "page") {
          resolve_pending_label();
          if (paragraph_.has_content()) end_paragraph();
          paragraph_.clear();
          heading_parts_.clear();
          if (!finish_page(done)) return false;
          // Set only after finish_page, so that without a prelude whatever precedes the first
          // "\page" makes no page and uses up no topic number.
          writing_ = true;
          break;
        }
        word(token.word, token.number, token.has_number, fresh);
        break;
    }
  }
}

bool TopicPages::finish_page(const PageDone& done) {
  if (!writing_) return true;
  const bool go_on = done(topic_++, body_, true);
  body_.clear();
  return go_on;
}

// Acts once the body holds 65536 bytes or more. The topic number stays as it is, so the next piece
// goes to the same page, and finish_page still makes the last call.
void TopicPages::spill() {
  if (body_.size() < (1 << 16) || !writing_ || stopped_) return;
  stopped_ = !(*done_)(topic_, body_, false);
  body_.clear();
}

void TopicPages::open_group() {
  Group group;
  group.format = groups_.back().format;
  group.paragraph_level = groups_.size() == 2;
  group.first_item = paragraph_.size();
  groups_.push_back(group);
}

void TopicPages::close_group() {
  if (groups_.size() <= 1) return;  // a "}" that opened nothing
  Group group = groups_.back();
  groups_.pop_back();
  if (group.role == GROUP_LABEL) {
    paragraph_.add(ITEM_LINK_CLOSE);
    has_pending_label_ = true;
    pending_label_ = group.link_open;
  } else if (group.role == GROUP_HIDDEN) {
    if (has_pending_label_) {
      has_pending_label_ = false;
      resolve_jump(pending_label_, hidden_);
    }
  }
  // The item range lets end_paragraph check that nothing is shown outside this group. A group that
  // isn't a heading is recorded as level 0, so that it still counts against another one being the
  // only part.
  if (group.paragraph_level && paragraph_.shows_anything(group.first_item, paragraph_.size())) {
    HeadingPart part;
    part.level = group.heading_level < 0 ? 0 : group.heading_level;
    part.first = group.first_item;
    part.last = paragraph_.size();
    part.format = group.format;
    heading_parts_.push_back(part);
  }
}

void TopicPages::resolve_pending_label() {
  if (!has_pending_label_) return;
  has_pending_label_ = false;
  // A label with no hidden context after it jumps nowhere: it stays as text.
  paragraph_.drop_link(pending_label_);
}

void TopicPages::resolve_jump(std::size_t open, const std::string& hidden) {
  if (!paragraph_.shows_anything(open, paragraph_.size())) {
    // An empty hotspot shows nothing; in the header its whole field goes.
    paragraph_.erase_from(open);
    if (paragraph_format_.keep_next) paragraph_.erase_field();
    return;
  }
  // A header pointer into another file, "(DIR)" and the like, is its name alone.
  if (paragraph_format_.keep_next && paragraph_.starts_with(open + 1, '(')) {
    paragraph_.drop_link(open);
    return;
  }
  // Contexts in the index went through the same function, so blanks and line ends in the RTF can't
  // make the two differ.
  const std::string context = footnote_line(hidden);
  const ExternalJump external = parse_external_jump(context);
  if (external.is_external) {
    if (external.file.empty()) {
      warn_(reader_.line(), "Jump to `" + external.context + "' in another help file names no file; its label is shown alone");
      paragraph_.drop_link(open);
      return;
    }
    paragraph_.set_link_target(open, "ms-its:" + external.file + ".chm::/" + external.file + ".html/" +
                                         external.context + ".htm");
    return;
  }
  const std::string* page = context.empty() ? nullptr : names_.first_page_of(context);
  if (page == nullptr) {
    if (!context.empty()) warn_(reader_.line(), "Jump to `" + context + "', which no topic has; its label is shown alone");
    paragraph_.drop_link(open);
    return;
  }
  paragraph_.set_link_target(open, *page);
}

void TopicPages::text(std::string_view bytes) {
  Group& group = groups_.back();
  if (group.role == GROUP_HIDDEN) {
    hidden_.append(bytes);
    return;
  }
  resolve_pending_label();
  // Text before any format word settles that the group is no heading.
  if (group.heading_level < 0) group.heading_level = 0;
  paragraph_.add_text(group.format, bytes);
}

void TopicPages::end_paragraph() {
  resolve_pending_label();
  // The paragraph is a heading when one group holds all it shows, and that
  // group's first words were "\fs24\b" or "\b".
  const HeadingPart* heading = nullptr;
  if (heading_parts_.size() == 1 && heading_parts_[0].level > 0 &&
      !paragraph_.shows_anything(0, heading_parts_[0].first) &&
      !paragraph_.shows_anything(heading_parts_[0].last, paragraph_.size())) {
    heading = &heading_parts_[0];
  }
  // In "\pard\keep\f1{}" the font is set in the document's own group, so it is read from there and
  // not from a group inside the paragraph.
  paragraph_format_.font = groups_.size() > 1 ? groups_[1].format.font : 0;
  if (writing_) paragraph_.write(body_, paragraph_format_, heading);
  spill();
  paragraph_.clear();
  heading_parts_.clear();
  // A group open across the paragraph's end goes on in the next one, but is not its heading.
  for (Group& group : groups_) group.paragraph_level = false;
}

// "{\fs24\b Title}" takes heading_level from -1 to -2 at "\fs24" and to 1 at "\b"; "{\b Title}"
// goes straight to 2. Another first word gives 0, and so does a word other than "\b" after
// "\fs24".
void TopicPages::word(std::string_view name, int number, bool has_number, bool group_start) {
  Group& group = groups_.back();
  // The first words of a group that the paragraph holds say whether it may be its heading.
  if (group.paragraph_level && group.heading_level < 0 && group.first_item == paragraph_.size()) {
    if (name == "fs" && number == 24 && group_start) {
      group.heading_level = -2;  // "\b" must follow
    } else if (name == "b" && !has_number && group_start) {
      group.heading_level = 2;
    } else if (name == "b" && !has_number && group.heading_level == -2) {
      group.heading_level = 1;
    } else {
      group.heading_level = 0;
    }
  } else if (group.heading_level == -2) {
    group.heading_level = name == "b" && !has_number ? 1 : 0;
  }
  if (name == "v") {
    if (has_number && number == 0) return;
    group.role = GROUP_HIDDEN;
    hidden_.clear();
    return;
  }
  // "\v" has returned above, so a pending label survives up to its hidden context; a word that
  // gets here comes between the two and makes the label plain text.
  if (name != "uldb") resolve_pending_label();
  PageCharFormat& f = group.format;
  // "\b" and "\b1" switch on, "\b0" switches off.
  const bool on = !has_number || number != 0;
  if (name == "par") {
    end_paragraph();
  } else if (name == "pard") {
    if (paragraph_.has_content()) end_paragraph();
    paragraph_format_ = PageParagraphFormat{};
    if (groups_.size() == 2) f.font = 0;  // the whole paragraph's font ends too
  } else if (name == "li") {
    paragraph_format_.left = number;
  } else if (name == "fi") {
    paragraph_format_.first = number;
  } else if (name == "tx") {
    paragraph_format_.tabs.push_back(number);
  } else if (name == "keep") {
    paragraph_format_.keep = true;
  } else if (name == "keepn") {
    paragraph_format_.keep_next = true;
  } else if (name == "qc") {
    paragraph_format_.align = 1;
  } else if (name == "qr") {
    paragraph_format_.align = 2;
  } else if (name == "ql") {
    paragraph_format_.align = 0;
  } else if (name == "b") {
    f.bold = on;
  } else if (name == "i") {
    f.italic = on;
  } else if (name == "scaps") {
    f.small_caps = on;
  } else if (name == "fs") {
    f.half_points = has_number ? number : 24;
  } else if (name == "f") {
    f.font = number;
  } else if (name == "plain") {
    f = PageCharFormat{};
  } else if (name == "uldb") {
    resolve_pending_label();
    if (group.role == GROUP_TEXT && groups_.size() > 1) {
      group.role = GROUP_LABEL;
      group.link_open = paragraph_.open_link();
    }
  } else if (name == "line") {
    paragraph_.add(ITEM_LINE);
    // A line break outside any group: the paragraph is no heading, and its lines so far can go.
    if (groups_.size() == 2 && !paragraph_format_.keep_next && writing_) {
      paragraph_format_.font = groups_[1].format.font;
      paragraph_.write_lines(body_, paragraph_format_);
      // These parts hold positions of items in lines already written, so they must not reach
      // end_paragraph.
      heading_parts_.clear();
      spill();
    }
  } else if (name == "tab") {
    paragraph_.add(ITEM_TAB);
  } else if (name == "~") {
    paragraph_.add_text(f, "\xA0");
  } else if (name == "_") {
    paragraph_.add_text(f, "-");
  }
}
