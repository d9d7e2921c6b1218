// Whether the storage of an in-place target is the target's own, as far as
// the host lets a plug-in tell. A host may hand a plug-in the storage of a
// value that other values share (copies, slices, literals of the program, a
// caller's argument) or that it keeps a derived form of (an index cache):
// writing there changes, or leaves stale, what is not the target.
//   GNU Octave: every form it lets us see (target_storage_octave.cpp).
//   embedded host: what the caller that lent the storage said of it.
//   MATLAB: nothing can be told; the help lists the forms that share.
#pragma once

enum TargetStorage {
  TargetOwn,        // nothing else holds it (or a temporary nothing keeps)
  TargetShared,     // other values hold the same storage
  TargetCached,     // the host keeps a derived form of its values
  TargetHeld,       // held by what is not a variable: a literal, a cell, a struct
  TargetConverted,  // the host handed out a converted copy, not the value
};

// inputs: the first count inputs of the call, every one that may hold the
// target (the target among them, at index). Asked after the target's data
// has been taken, so that a host that converts on that request has done so.
TargetStorage target_storage(const void* const* inputs, int count, int index);
