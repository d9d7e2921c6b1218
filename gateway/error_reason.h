// The reason part of a plug-in error's identifier, vesk:NAME:reason, so that
// a caller can tell the causes of a failed call apart without parsing its
// text. The message texts differ from plug-in to plug-in by a blank or a
// "!", but each kind of check keeps one fixed form, so one table of
// {fragment of the form, reason} names the reason of every message; the
// raise sites stay as they are. The reasons are listed in the README.
#pragma once

// The reason of a message: the first table entry whose fragment the message
// holds; the empty message (the 'stop' level's error) is "outOfBounds";
// a message of no known form is "badArgument".
const char* error_reason(const char* message);
