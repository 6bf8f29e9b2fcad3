// Runs of plain text: stretches of the input that the reader passes to the
// output as they stand, in one step instead of byte by byte.
#pragma once

// Where the run that goes on at from ends, in text of length len. A byte
// belongs to the run when it is printable ASCII that is neither special to
// the reader nor escaped in the output, or when it is a special one that
// stands alone: a space before a byte that is no blank and no newline, a
// hyphen not followed by another, a quote that is not doubled. Each of
// those is written as it is. The alone ones need the byte after them, so the
// last byte of the text never counts as one.
long plain_run_end(const char* text, long len, long from);
// The same a byte at a time: what the sixteen-byte steps of plain_run_end
// must equal.
long plain_run_end_scalar(const char* text, long len, long from);
