#include "platform/routines/ferrant/listed_components.h"

#include <cstring>

#include "platform/zek/zek_container.h"

namespace ferrant_routines {

Listed::Listed(std::vector<const ferrant::ComponentData*> components) : m_components(std::move(components)) {
  for (size_t k = 0; k < m_components.size(); ++k)
    if (m_components[k] != nullptr) m_known.push_back(static_cast<int>(k));
}

const ferrant::PropertyPackage& Listed::package(ferrant::LiquidModel model) const {
  std::optional<ferrant::PropertyPackage>& p = model == ferrant::LiquidModel::kNrtl ? m_nrtl : m_ideal;
  if (!p) {
    std::vector<const ferrant::ComponentData*> known;
    for (int k : m_known) known.push_back(m_components[static_cast<size_t>(k)]);
    p.emplace(std::move(known), model);
  }
  return *p;
}

namespace {

// A list as last resolved: the host's list, how many of its components,
// whether unknown ones were kept, and their names then (each call checks
// them, exactly, against the list as it stands).
struct Resolved {
  const KRValue* list;
  int n;
  bool keepUnknown;
  std::vector<std::string> names;
  Listed listed;
};

bool Same(const Resolved& r, const KRValue& list, int n, bool keepUnknown) {
  if (r.list != &list || r.n != n || r.keepUnknown != keepUnknown) return false;
  for (int k = 0; k < n; ++k)
    if (std::strcmp(r.names[static_cast<size_t>(k)].c_str(), list.String(k)) != 0) return false;
  return true;
}

// Few lists meet the routines in one process; a flowsheet rebuilt many
// times over leaves lists behind, and past this many the table starts
// again.
constexpr size_t kMostLists = 256;

// The lists resolved so far, and the last one found, kept for the process:
// the host opens one properties call at a time (its open list is the
// process's), so one table serves every call.  Not thread-local: this
// library is loaded at run time, where a thread_local lives in dynamic
// thread-local storage reached through __tls_get_addr, and the leak
// checker's interception of that call can take an ordinary block for an
// old glibc's header and then fault scanning a range that is not there.
struct Table {
  std::vector<std::unique_ptr<Resolved>> resolved;
  Resolved* last = nullptr;
};
Table g_table;

}  // namespace

const Listed* ListedComponents(routines::Args& a, const char* routine, int n, bool keepUnknown) {
  if (n <= 0) {
    routines::Refuse(a, routine, "a composition of no components");
    return nullptr;
  }
  const KRValue* list = zek::PropertyComponents();
  const int listed = list ? list->SetSize() : 0;
  if (listed < n) {
    routines::Refuse(a, routine, "the properties call is open for " + std::to_string(listed) +
                                     " components, the call needs " + std::to_string(n));
    return nullptr;
  }
  Table& t = g_table;
  if (t.last != nullptr && Same(*t.last, *list, n, keepUnknown)) return &t.last->listed;
  for (const auto& r : t.resolved)
    if (Same(*r, *list, n, keepUnknown)) {
      t.last = r.get();
      return &r->listed;
    }
  std::vector<const ferrant::ComponentData*> data;
  std::vector<std::string> names;
  for (int k = 0; k < n; ++k) {
    const ferrant::ComponentData* c = ferrant::FindComponent(list->String(k));
    if (!c && !keepUnknown) {
      routines::Refuse(a, routine, std::string("unknown component \"") + list->String(k) + "\"");
      return nullptr;
    }
    data.push_back(c);
    names.emplace_back(list->String(k));
  }
  if (t.resolved.size() >= kMostLists) {
    t.resolved.clear();
    t.last = nullptr;
  }
  t.resolved.push_back(std::make_unique<Resolved>(Resolved{list, n, keepUnknown, std::move(names), Listed(std::move(data))}));
  t.last = t.resolved.back().get();
  return &t.last->listed;
}

}  // namespace ferrant_routines
