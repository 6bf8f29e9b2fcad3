// Runs of plain text: stretches of the input that the reader passes to the
// output as they stand, in one step instead of byte by byte.
#pragma once

// Where the run that goes on at from ends, in text of length len, by the
// reader's rule of runs (text_rules.h: belongs_to_run, stands_alone_in_run).
// The bytes that stand alone need the byte after them, so the last byte of
// the text never counts as one.
long plain_run_end(const char* text, long len, long from);
// The same a byte at a time: what the sixteen-byte steps of plain_run_end
// must equal.
long plain_run_end_scalar(const char* text, long len, long from);
