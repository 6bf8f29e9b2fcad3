#include "converter.h"
#include "driver/command_line.h"

int main(int argc, char** argv) {
  std::unique_ptr<Platform> platform = make_posix_platform();
  // The run's tables end with the process. Taking them apart block by block
  // would only cost time at the end of a large manual, so the converter is
  // never destroyed; it stays reachable from here until the process ends.
  static Converter* const run = new Converter(*platform);
  return run_program(*run, argc, argv);
}
