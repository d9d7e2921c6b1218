/*
 * Pairs each error level's text with its negative code, so 0 can mean no match.
 */
#include "error_level.h"

const NamedCode error_level_names[3] = {{"ignore", Ignore}, {"warn", Warn}, {"stop", Stop}};

int error_level_from_text(const char* text) { return code_of_name(error_level_names, text, 0); }
