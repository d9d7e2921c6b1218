// How an in-place result meets what the target holds.
#pragma once

enum InPlaceMode {
  Assign = 0,    // "=": the target becomes the result
  Add = 1,       // "+=": the result is added to it
  Subtract = 2,  // "-=": the result is subtracted from it
};

// The mode named by a text, or -1 when it names none. whole: the text must
// be one of "=", "+=", "-=" exactly (colfilt_mt); otherwise its beginning
// decides ("=..." Assign, "+=..." Add, "-=..." Subtract; specfilt_mt).
int in_place_mode_from_text(const char* text, bool whole);
