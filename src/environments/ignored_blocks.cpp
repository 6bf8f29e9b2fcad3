#include "environments/ignored_blocks.h"

#include <algorithm>
#include <string>

#include "converter.h"
#include "reader/scanning.h"

void skip_ignored_block(Converter& cv, HandlerPhase, Pos, Pos) {
  Input& in = cv.input;
  const std::string end_line = "\n@end " + cv.reader.command_name;
  const long found = find_forward(cv, end_line, in.pos);
  // A plain substring: a longer word after "@end " that begins with the name ends the block too.
  const long stop = found >= 0 ? found + static_cast<long>(end_line.size()) : in.len;
  in.line += static_cast<int>(std::count(in.text + in.pos, in.text + stop, '\n'));
  in.pos = stop;
  if (found < 0) {
    // The message names the end line as it is written, without the newline before it.
    report_located_error(cv, "Expected `%s'", end_line.c_str() + 1);
    return;
  }
  skip_past(cv, "\n");  // the rest of the end line
}
