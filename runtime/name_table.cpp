/*
 * Finds a name's code by linear search; the first match wins.
 */
#include "name_table.h"

#include <cstring>

int code_of_name(const NamedCode* table, size_t count, const char* text, int none) {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(table[i].text, text) == 0) return table[i].code;
  return none;
}
