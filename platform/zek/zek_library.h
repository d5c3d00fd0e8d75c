// Loading of shared libraries by the host.
//
// Only names on a fixed allow-list can be loaded; each maps to one file
// name, looked up in the host's library folder (the "lib" folder beside the
// folder of the running program, or the program's own folder).  No path
// from model input ever reaches dlopen.
#pragma once
#include <string>

#include "platform/zek/zek_interfaces.h"

namespace zek {

class Library {
 public:
  Library() = default;
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Opens the library known by `name` ("vandor" for the model library).
  // False with a message in Error() when the name is not allowed or the
  // file cannot be loaded.
  bool Open(const std::string& name);
  // Address of an exported symbol, or null.
  void* Symbol(const char* symbol) const;
  // Initialises an opened model library through its VRInitialize with a
  // record of `level` whose sink is `sink`, which becomes the host's own
  // sink as well: the library's messages and the host's arrive in one
  // channel.  False with Error() set when the library refuses.
  bool Initialize(ZEKMessageSink* sink, int level = 3);
  bool IsOpen() const { return m_handle != nullptr; }
  const std::string& Error() const { return m_error; }
  const std::string& Path() const { return m_path; }

  // The file name an allowed library name maps to, or "" when not allowed.
  static std::string FileNameFor(const std::string& name);
  // The folders searched, in order.
  static std::string LibraryFolder();

 private:
  void* m_handle = nullptr;
  std::string m_error;
  std::string m_path;
};

// The procedure library of that name ("Vandor", "Ferrant"), loaded once
// per process; null with `why` when the name is not one the host loads or
// the file is missing.
const Library* ProcedureLibrary(const std::string& name, std::string& why);

}  // namespace zek
