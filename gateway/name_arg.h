// Gateway reading of a method name: a text input looked up in a {text,
// code} table (runtime/name_table.h).
#pragma once

#include <cstddef>

#include "mex.h"
#include "runtime/name_table.h"

// The code that the whole text of a names in table, or none when it names
// no entry. Not text: not_text is raised. The text may be of any length.
int name_code_arg(const mxArray* a, const NamedCode* table, size_t count, const char* not_text, int none);

// The same, raising unknown when the text names no entry.
int known_name_arg(const mxArray* a, const NamedCode* table, size_t count, const char* not_text, const char* unknown);

template <size_t N>
int known_name_arg(const mxArray* a, const NamedCode (&table)[N], const char* not_text, const char* unknown) {
  return known_name_arg(a, table, N, not_text, unknown);
}
