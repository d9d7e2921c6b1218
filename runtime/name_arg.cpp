/*
 * Reads a text argument and looks up its code in a table, either returning the caller's fallback
 * for an unknown name or refusing it.
 */
#include "name_arg.h"

#include <vector>

#include "args.h"

int name_code_arg(const mxArray* a, const NamedCode* table, size_t count, const char* not_text, int none) {
  require(mxIsChar(a), not_text);
  // Room for the whole text, however long, read without overrunning.
  std::vector<char> buffer(2 * mxGetM(a) * mxGetN(a) + 1, '\0');
  mxGetString(a, buffer.data(), buffer.size());
  return code_of_name(table, count, buffer.data(), none);
}

int known_name_arg(const mxArray* a, const NamedCode* table, size_t count, const char* not_text,
                   const char* unknown) {
  // Marks "not found", so no table entry may use this value as its code; 0 and small negative
  // codes stay usable.
  const int none = -0x7fffffff;
  const int code = name_code_arg(a, table, count, not_text, none);
  require(code != none, unknown);
  return code;
}
