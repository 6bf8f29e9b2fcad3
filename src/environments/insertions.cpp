#include "environments/insertions.h"

#include "converter.h"

void clear_insertions(Converter& cv) {
  cv.insertions.open_insertions.clear();
  cv.insertions.open_insertion_count = 0;
}
