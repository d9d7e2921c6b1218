// target_storage for GNU Octave (7.x), from what its installed headers let a
// plug-in see of the value behind an input.
//
// An input of a MEX call wraps the caller's octave_value, and its data is
// the value's own storage, handed out without a copy whoever else holds it:
//   - the value (octave_base_value) is reference counted: a variable, every
//     other variable or literal of the program text that holds the same
//     value, and the call itself (its argument list and the input's own
//     octave_value, two for each input that is this value) each hold one;
//   - its Array's storage is reference counted too: slices, reshapes and
//     transposed vectors of a matrix are other values on the same storage;
//   - a matrix keeps derived forms of its values (an index form made when
//     it served as an index, a matrix type after a solve), which a write
//     through the storage leaves stale;
//   - an element of a cell or a field of a struct is held by its container,
//     whose copies share it without a count on the element: such a value is
//     held once more than a variable, by nothing the plug-in can inspect;
//   - a value with no storage of doubles (a range, a diagonal matrix, a lazy
//     index) is converted into a copy that the input holds from then on, and
//     a write there is lost.
// A target is taken as the caller's own when it is the value of exactly one
// variable of the calling workspace, its count is that variable's and the
// call's and no more, its storage is its own, and it has no cached form; a
// temporary (held by the call alone) is accepted too, since nothing keeps
// it. A call made through feval or cellfun holds its arguments more often
// and is refused: it cannot be told from a shared target.
//
// Only the installed headers are used, as an interface: the protected
// members that hold the storage and the caches are named through a derived
// type, which C++ allows.
#include "target_storage.h"

#include <list>
#include <string>

// Octave's headers shadow names of their own; that is theirs, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include <octave/oct.h>
#include <octave/interpreter.h>
#include <octave/mxarray.h>
#include <octave/ov-base-mat.h>
#include <octave/ov-re-mat.h>
#include <octave/ov-scalar.h>
#pragma GCC diagnostic pop

namespace {

struct MatrixParts : octave_base_matrix<NDArray> {
  static const NDArray& values(const octave_base_matrix<NDArray>& m) { return m.*(&MatrixParts::matrix); }
  static bool cached(const octave_base_matrix<NDArray>& m) {
    return m.*(&MatrixParts::idx_cache) != nullptr || m.*(&MatrixParts::typ) != nullptr;
  }
};

struct ArrayParts : Array<double> {
  // The values that hold this storage (slices and reshapes included).
  static octave_idx_type holders(const Array<double>& a) { return (a.*(&ArrayParts::m_rep))->m_count.value(); }
};

const mxArray* input(const void* const* inputs, int i) { return static_cast<const mxArray*>(inputs[i]); }

// The variables of the calling workspace whose value is rep.
int variables_holding(const octave_base_value* rep) {
  octave::interpreter* interpreter = octave::interpreter::the_interpreter();
  if (!interpreter) return 0;
  int found = 0;
  const std::list<std::string> names = interpreter->variable_names();
  for (const std::string& name : names)
    if (interpreter->varval(name).internal_rep() == rep) ++found;
  return found;
}

}  // namespace

TargetStorage target_storage(const void* const* inputs, int count, int index) {
  const mxArray* target = input(inputs, index);
  if (!target->is_octave_value()) return TargetConverted;
  const octave_value value = mxArray::as_octave_value(target);  // one more holder
  const octave_base_value* rep = value.internal_rep();
  if (const auto* m = dynamic_cast<const octave_base_matrix<NDArray>*>(rep)) {
    if (ArrayParts::holders(MatrixParts::values(*m)) != 1) return TargetShared;
    if (MatrixParts::cached(*m)) return TargetCached;
  } else if (!dynamic_cast<const octave_scalar*>(rep)) {
    return TargetConverted;
  }
  // The call's holders: two for each input that is this value.
  int call = 0;
  for (int i = 0; i < count; ++i) {
    const mxArray* a = input(inputs, i);
    if (i == index || (a->is_octave_value() && mxArray::as_octave_value(a).internal_rep() == rep)) call += 2;
  }
  const octave_idx_type held = value.get_count() - 1 - call;  // besides this probe and the call
  const int variables = variables_holding(rep);
  if (held == 0 && variables == 0) return TargetOwn;  // a temporary
  if (held == 1 && variables == 1) return TargetOwn;
  if (variables == 0) return TargetHeld;
  return TargetShared;
}
