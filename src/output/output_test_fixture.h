// A converter on the fake platform whose RTF stream is captured, for the
// unit tests of the output engine.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "converter.h"
#include "fake_platform.h"

class OutputTest : public testing::Test {
 protected:
  OutputTest() {
    cv.document.rtf_stream = &fake.standard_output();
    // Past the first paragraph of a run, which opens without control words.
    cv.format.suppress_paragraph_format = 0;
  }

  // What flush_paragraph has written so far.
  const std::string& written() const { return fake.out; }
  std::string buffer() const { return std::string(cv.output.paragraph_buffer.view()); }
  void fill_column(int column) { cv.settings.fill_column = column; }

  FakePlatform fake;
  Converter cv{fake};
};

inline void dummy_handler(Converter&, HandlerPhase, Pos, Pos) {}
