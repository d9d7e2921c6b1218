// The embedded host: loads vesk plug-ins and calls them as MATLAB or
// GNU Octave would, for tests and for programs that embed the toolbox.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vesk_host {

// The classes a host value may have besides a full double matrix and a
// text, so that tests can hand a plug-in what a user might.
enum class Kind {
  Double,          // full double matrix (real, or complex with im)
  Sparse,          // sparse double: only its nonzeros are stored
  Single,          // 4-byte floats
  Int32,           // 4-byte integers
  Logical,         // 1-byte truth values
  Cell,            // no numeric data
  Struct,          // no numeric data
  FunctionHandle,  // no numeric data
};

// A host value: a real or complex double matrix (column-major), or a text.
struct Value {
  size_t rows = 0;
  size_t cols = 0;
  std::vector<double> re;  // rows * cols doubles
  std::vector<double> im;  // empty, or rows * cols doubles for a complex matrix
  bool is_text = false;
  std::string text;
  std::vector<size_t> dims;  // more than two dimensions when not empty
  Kind kind = Kind::Double;  // ignored for a text
  // When set, the real doubles of an input are these, rows * cols of them (or
  // the product of dims), lent by the caller for the call and never copied:
  // the plug-in reads them where they are, and an in-place plug-in writes
  // into them. re is then not used. The caller keeps them alive and unmoved
  // until call() returns.
  double* storage = nullptr;
  // Set when the lent storage is also held by other values of the caller
  // (a view, a slice): an in-place plug-in then refuses to write into it.
  bool storage_shared = false;
  // Kind::Struct: the field names, and rows * cols * field_names.size()
  // values, element i's field f at elements[i * field_names.size() + f].
  // Kind::Cell: rows * cols values (column-major). Fewer values than that
  // leave the rest unset (an empty matrix in the plug-in's eyes for a
  // struct field, a null cell for a cell).
  std::vector<std::string> field_names;
  std::vector<Value> elements;

  double operator()(size_t i, size_t j) const { return re[i + j * rows]; }
};

Value matrix(size_t rows, size_t cols, std::vector<double> values = {});
Value row(std::vector<double> values);
Value scalar(double value);
Value text(const std::string& value);
// A 1 x n cell of the items, and a 1 x 1 struct of the named fields in order.
Value cell(std::vector<Value> items);
Value structure(std::vector<std::pair<std::string, Value>> fields);
// The field of a 1 x 1 struct by name; nullptr when it has none.
const Value* field(const Value& s, const std::string& name);

// A rows x cols value of the given kind, its elements taken from values
// (converted to the kind; zeros when missing; ignored for the kinds without
// numeric data).
Value of_kind(Kind kind, size_t rows, size_t cols, std::vector<double> values = {});

struct Plugin;

// Loads a plug-in once by path; later loads of the same path give the same
// plug-in, which stays loaded (its plug-in-wide state lives across calls).
// Returns nullptr and sets *error when it cannot be loaded.
Plugin* load_plugin(const std::string& path, std::string* error);

struct CallResult {
  bool ok = false;             // false when the plug-in raised an error
  std::string error;           // the exact message raised
  std::string identifier;      // its identifier (vesk:NAME:reason for the
                               // plug-ins' own errors), empty when it has none
  std::vector<Value> outputs;  // what the plug-in set, in order
  double seconds = 0;          // wall time spent inside mexFunction: the
                               // copies into and out of Values are this
                               // host's own (MATLAB hands arrays over)
};

// Calls the plug-in's mexFunction with nlhs requested outputs. Matrices
// the plug-in made and did not return are released, as MATLAB does.
// Throws std::bad_alloc, and calls nothing, when the inputs cannot be
// copied into host matrices for want of memory.
CallResult call(Plugin* plugin, int nlhs, const std::vector<Value>& inputs);

// The same, giving back in *inputs what the inputs hold after the call, as
// a caller's variables would after a plug-in that writes in place.
CallResult call_in_place(Plugin* plugin, int nlhs, std::vector<Value>* inputs);

// Console: mexPrintf goes to stdout, or to a capture buffer between
// capture_console() and captured_console().
void capture_console();
std::string captured_console();  // ends the capture and gives the text

// The number of host matrices alive (made and not yet released); for tests.
size_t live_arrays();

}  // namespace vesk_host
