#include "converter.h"
#include "driver/command_line.h"

int main(int argc, char** argv) {
  std::unique_ptr<Platform> platform = make_posix_platform();
  Converter cv(*platform);
  return run_program(cv, argc, argv);
}
