#include "footnotes/footnote_separator.h"

#include <string>

#include "converter.h"

void write_footnote_separator(Converter& cv) {
  end_paragraph(cv);
  // Raised, the reader keeps the dashes as typed.
  cv.format.in_fixed_width_font++;
  interpret_text(cv, std::string(kFootnoteSeparator));
  cv.format.in_fixed_width_font--;
}
