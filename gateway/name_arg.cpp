/*
 * Fetches the argument's text and looks it up in the caller's table.
 */
#include "name_arg.h"

#include "args.h"

int name_code_arg(const mxArray* a, const NamedCode* table, size_t count, const char* not_text, int none) {
  return code_of_name(table, count, text_arg(a, not_text).c_str(), none);
}

int known_name_arg(const mxArray* a, const NamedCode* table, size_t count, const char* not_text,
                   const char* unknown) {
  // Marks "not found", so no table entry may use this value as its code.
  const int none = -0x7fffffff;
  const int code = name_code_arg(a, table, count, not_text, none);
  require(code != none, unknown);
  return code;
}
