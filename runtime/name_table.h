// Method names as data: each table of texts a plug-in accepts (error
// levels, focusing, steering, apodization, in-place modes) is an array of
// {text, code}, read by one function.
#pragma once

#include <cstddef>

struct NamedCode {
  const char* text;  // the whole, case-sensitive name
  int code;          // what it selects
};

// The code of the entry whose text equals text whole, or none when no entry
// does. count is the number of entries.
int code_of_name(const NamedCode* table, size_t count, const char* text, int none);

template <size_t N>
int code_of_name(const NamedCode (&table)[N], const char* text, int none) {
  return code_of_name(table, N, text, none);
}
