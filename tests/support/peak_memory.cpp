/*
 * Measures work in a forked child, so that earlier peaks of the test process do not count, and
 * subtracts the peak of an idle child.
 */
#include "peak_memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The peak resident size of a child running work, in bytes; -1 on failure.
long long child_peak(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    work();
    // Leaves without running exit handlers or flushing buffers inherited from the parent.
    std::_Exit(0);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  // Linux gives ru_maxrss in kilobytes.
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

}  // namespace

long long peak_memory_of(const std::function<void()>& work) {
  if (TOPICSMITH_SANITIZED) return -1;
  const long long idle = child_peak([] {});
  const long long busy = child_peak(work);
  if (idle < 0 || busy < 0) return -1;
  return busy > idle ? busy - idle : 0;
}
