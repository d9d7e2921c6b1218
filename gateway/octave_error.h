// Octave's own error call, for the one error that mexErrMsgIdAndTxt cannot
// raise with its identifier there: the empty one. A unit of its own because
// Octave's error.h and its mex.h cannot share a file.
#pragma once

// Ends the call with the message " " (as Octave shows an empty plug-in
// error) and the identifier; does not return.
[[noreturn]] void octave_raise_blank(const char* identifier);
