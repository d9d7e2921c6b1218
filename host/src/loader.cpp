// Loading plug-ins, calling them, and the console of the embedded host.
#include <dlfcn.h>
#include <fftw3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <new>
#include <stdexcept>
#include <mutex>

#include "host_state.h"

namespace vesk_host {

using Entry = void (*)(int, mxArray*[], int, const mxArray*[]);

struct Plugin {
  std::string path;
  std::string name;  // the file name without folder and extension
  void* handle = nullptr;
  Entry entry = nullptr;
};

namespace {
std::mutex plugins_mutex;
// Never destroyed: loaded plug-ins stay loaded (and reachable) to the end.
std::map<std::string, Plugin*>& plugins = *new std::map<std::string, Plugin*>;

std::mutex console_mutex;
bool capturing = false;
std::string capture;

std::once_flag planner_once;

// Set for the length of a mexFunction call on the thread that makes it.
thread_local const Plugin* running = nullptr;

std::string name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

const char* current_plugin_name() { return running ? running->name.c_str() : ""; }

Value matrix(size_t rows, size_t cols, std::vector<double> values) {
  Value v;
  v.rows = rows;
  v.cols = cols;
  v.re = std::move(values);
  v.re.resize(rows * cols, 0.0);
  return v;
}

Value row(std::vector<double> values) {
  const size_t n = values.size();
  return matrix(1, n, std::move(values));
}

Value scalar(double value) { return matrix(1, 1, {value}); }

Value text(const std::string& value) {
  Value v;
  v.is_text = true;
  v.text = value;
  v.rows = value.empty() ? 0 : 1;
  v.cols = value.size();
  return v;
}

Value of_kind(Kind kind, size_t rows, size_t cols, std::vector<double> values) {
  Value v = matrix(rows, cols, std::move(values));
  v.kind = kind;
  return v;
}

Value cell(std::vector<Value> items) {
  Value v = of_kind(Kind::Cell, 1, items.size());
  v.elements = std::move(items);
  return v;
}

Value structure(std::vector<std::pair<std::string, Value>> fields) {
  Value v = of_kind(Kind::Struct, 1, 1);
  for (auto& f : fields) {
    v.field_names.push_back(f.first);
    v.elements.push_back(std::move(f.second));
  }
  return v;
}

const Value* field(const Value& s, const std::string& name) {
  if (s.kind != Kind::Struct || s.is_text || s.rows * s.cols != 1) return nullptr;
  for (size_t f = 0; f < s.field_names.size() && f < s.elements.size(); ++f)
    if (s.field_names[f] == name) return &s.elements[f];
  return nullptr;
}

Plugin* load_plugin(const std::string& path, std::string* error) {
  std::lock_guard<std::mutex> lock(plugins_mutex);
  auto found = plugins.find(path);
  if (found != plugins.end()) return found->second;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "mexFunction"));
  if (!entry) {
    if (error) *error = path + " has no mexFunction";
    dlclose(handle);
    return nullptr;
  }
  Plugin* plugin = new Plugin{path, name_of(path), handle, entry};  // stays loaded, as in MATLAB
  plugins[path] = plugin;
  return plugin;
}

namespace {
CallResult call_with(Plugin* plugin, int nlhs, const std::vector<Value>& inputs, std::vector<Value>* inputs_after) {
  CallResult result;
  std::set<mxArray*> made;
  std::vector<mxArray*> in;
  // The host's matrices of this call are released on every path out of it,
  // a failed copy of an input or of an output (std::bad_alloc) too.
  struct Release {
    std::set<mxArray*>* made;
    std::vector<mxArray*>* in;
    ~Release() {
      for (mxArray* a : *made) release(a);
      for (mxArray* a : *in) release(a);
    }
  } release_all{&made, &in};
  in.reserve(inputs.size());
  for (const Value& v : inputs) in.push_back(new_array(v));
  // Room for at least one output: MATLAB lets a plug-in set plhs[0] even
  // when nlhs is 0 (the answer goes to ans).
  std::vector<mxArray*> out(static_cast<size_t>(nlhs > 0 ? nlhs : 1), nullptr);
  begin_call_registry(&made);
  running = plugin;
  try {
    const auto start = std::chrono::steady_clock::now();
    plugin->entry(nlhs, out.data(), static_cast<int>(in.size()), const_cast<const mxArray**>(in.data()));
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.ok = true;
  } catch (const PluginError& e) {
    result.error = e.message;
    result.identifier = e.identifier;
  } catch (const std::bad_alloc&) {
    // As a MATLAB session does, the call fails and the host goes on.
    result.error = "Out of memory.";
    result.identifier = "vesk:" + plugin->name + ":outOfMemory";
  } catch (const std::exception& e) {
    result.error = std::string("The plug-in failed: ") + e.what();
  }
  running = nullptr;
  end_call_registry();
  if (result.ok) {
    const int returned = nlhs > 0 ? nlhs : 1;
    try {
      for (int i = 0; i < returned; ++i) {
        if (!out[static_cast<size_t>(i)]) {
          if (i < nlhs) {
            result.ok = false;
            result.error = "One or more output arguments not assigned during call.";
          }
          break;
        }
        result.outputs.push_back(to_value(out[static_cast<size_t>(i)]));
      }
    } catch (const std::bad_alloc&) {
      // No room for the host's copy of an output (the plug-in's own is
      // there already): the call fails as one that ran out of memory.
      result.outputs.clear();
      result.ok = false;
      result.error = "Out of memory.";
      result.identifier = "vesk:" + plugin->name + ":outOfMemory";
    }
  }
  if (inputs_after) {
    inputs_after->clear();
    for (mxArray* a : in) inputs_after->push_back(to_value(a));
  }
  return result;
}
}  // namespace

CallResult call(Plugin* plugin, int nlhs, const std::vector<Value>& inputs) {
  return call_with(plugin, nlhs, inputs, nullptr);
}

CallResult call_in_place(Plugin* plugin, int nlhs, std::vector<Value>* inputs) {
  const std::vector<Value> given = *inputs;
  return call_with(plugin, nlhs, given, inputs);
}

void console_write(const std::string& text) {
  std::lock_guard<std::mutex> lock(console_mutex);
  if (capturing) {
    capture += text;
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

void capture_console() {
  std::lock_guard<std::mutex> lock(console_mutex);
  capturing = true;
  capture.clear();
}

std::string captured_console() {
  std::lock_guard<std::mutex> lock(console_mutex);
  capturing = false;
  std::string text;
  text.swap(capture);
  return text;
}

fftw_plan plan_inverse_dft(int n, fftw_complex* buffer) {
  std::call_once(planner_once, [] { fftw_make_planner_thread_safe(); });
  return fftw_plan_dft_1d(n, buffer, buffer, FFTW_BACKWARD, FFTW_ESTIMATE);
}

void destroy_plan(fftw_plan plan) { fftw_destroy_plan(plan); }

}  // namespace vesk_host
