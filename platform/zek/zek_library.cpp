/*
 * Loads shared libraries by short name and hands the model library its initialisation record. A
 * name is first turned into a fixed file name, which Open looks for in the library folder and then
 * in the program's folder. Initialize needs a successful Open before it, since it finds its entry
 * point through the open handle. ProcedureLibrary does the lookup and opening for procedure
 * libraries and keeps each loaded one in a static map.
 */
#include "zek_library.h"

#include "zek_messages.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <map>
#include <memory>

namespace zek {

namespace {
const std::map<std::string, std::string>& allowList() {
  static const std::map<std::string, std::string> names = {
      {"vandor", "libvandor.so"},
      // The procedure libraries: names that cannot be taken for the model
      // library's file.
      {"procs:vandor", "libprocs-vandor.so"},
      {"procs:ferrant", "libprocs-ferrant.so"},
  };
  return names;
}

std::string programFolder() {
  char buf[PATH_MAX];
  // readlink writes no terminating NUL, so one byte of the buffer is kept back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string path(buf);
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool exists(const std::string& file) { return access(file.c_str(), R_OK) == 0; }
}  // namespace

Library::~Library() {
  if (m_handle) dlclose(m_handle);
}

std::string Library::FileNameFor(const std::string& name) {
  auto it = allowList().find(name);
  return it == allowList().end() ? std::string() : it->second;
}

std::string Library::LibraryFolder() {
  // Beside the host runtime's own shared object, wherever the program runs.
  Dl_info info;
  // dladdr names the object that contains FileNameFor; a file name without a slash gives no
  // folder, and the search falls back to the program's.
  if (dladdr(reinterpret_cast<void*>(&Library::FileNameFor), &info) != 0 && info.dli_fname) {
    std::string path(info.dli_fname);
    auto slash = path.rfind('/');
    if (slash != std::string::npos) return path.substr(0, slash);
  }
  return programFolder() + "/../lib";
}

bool Library::Open(const std::string& name) {
  std::string file = FileNameFor(name);
  if (file.empty()) {
    m_error = "library \"" + name + "\" is not one the host loads";
    return false;
  }
  std::string candidates[] = {LibraryFolder() + "/" + file, programFolder() + "/" + file};
  for (const auto& path : candidates) {
    if (!exists(path)) continue;
    // RTLD_NOW makes unresolved functions fail here and not at their first call; RTLD_LOCAL keeps
    // this library's symbols from resolving those of libraries loaded later.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle) {
      m_path = path;
      m_error.clear();
      return true;
    }
    const char* e = dlerror();
    m_error = "cannot load " + path + ": " + (e ? e : "unknown error");
    // A file that exists but does not load ends the search; the second folder serves only when the
    // first lacks the file.
    return false;
  }
  m_error = "library file " + file + " not found beside the host";
  return false;
}

bool Library::Initialize(ZEKMessageSink* sink, int level) {
  using InitFn = int (*)(DLLInitializationData*);
  auto init = reinterpret_cast<InitFn>(Symbol("VRInitialize"));
  if (init == nullptr) {
    m_error = m_path + " does not export VRInitialize";
    return false;
  }
  DLLInitializationData record = {level, sink, nullptr, nullptr};
  if (init(&record) != 1) {
    m_error = m_path + " refused its initialisation record of level " + std::to_string(level);
    return false;
  }
  // Set only after the library has accepted, so a refusal leaves the host's sink as it was.
  SetMessageSink(sink);
  return true;
}

void* Library::Symbol(const char* symbol) const {
  return m_handle ? dlsym(m_handle, symbol) : nullptr;
}

const Library* ProcedureLibrary(const std::string& name, std::string& why) {
  static std::map<std::string, std::unique_ptr<Library>> loaded;
  // Its name in the allow list.
  std::string key = "procs:" + name;
  // "Vandor" becomes "procs:vandor" and so finds libprocs-vandor.so, not the model library's
  // libvandor.so.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second.get();
  if (Library::FileNameFor(key).empty()) {
    why = "\"" + name + "\" is not a procedure library the host loads";
    return nullptr;
  }
  auto library = std::make_unique<Library>();
  if (!library->Open(key)) {
    why = library->Error();
    return nullptr;
  }
  // Only successes are stored, so a failed load is tried again on the next call.
  return loaded.emplace(key, std::move(library)).first->second.get();
}

}  // namespace zek
