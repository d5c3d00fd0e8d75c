#include "zek_members.h"

#include "zek_messages.h"
#include "zek_record.h"

// --- virtual slot ---------------------------------------------------------------

ZQ_VirtualBase::~ZQ_VirtualBase() { dropLink(); }

void ZQ_VirtualBase::dropLink() {
  if (m_link && m_owned) m_link->Release();
  m_link = nullptr;
  m_owned = false;
}

void ZQ_VirtualBase::SetVirtual(ZQ_Type* object) {
  if (object == m_link && !m_owned) return;
  dropLink();
  m_link = object;
}

void ZQ_VirtualBase::SetOwnedVirtual(ZQ_Type* object) {
  if (object == m_link && m_owned) return;
  if (object) object->AddRef();
  dropLink();
  m_link = object;
  m_owned = object != nullptr;
  if (object) object->SetIdentity(Owner(), Name());
}

// --- global-structure reference -----------------------------------------------------

ZQ_StructureDirectory* ZQ_GlobalStructureRefBase::s_directory = nullptr;

ZQ_GlobalStructureRefBase::~ZQ_GlobalStructureRefBase() {
  if (m_dummy) m_dummy->Release();
}

int ZQ_GlobalStructureRefBase::Assign(ZQ_Value* value) {
  int status = ZQ_STRINGPARAMETER::Assign(value);
  Resolve();
  return status;
}

void ZQ_GlobalStructureRefBase::Resolve() {
  m_structure = nullptr;
  ZQ_ModelType* found = nullptr;
  if (s_directory && !m_value.empty()) found = s_directory->FindStructure(m_value.c_str());
  if (found && CheckCompatibleStructureType(found)) {
    m_structure = found;
    m_reported.clear();
    return;
  }
  // Until the name resolves the reference stands on a dummy instance; that
  // is a note for the user, not an error (a name built from an empty list
  // never resolves).  No name at all is what a model without such a
  // structure has (a stage whose list holds no electrolyte chemistry): an
  // information; a name that finds nothing, or a structure of another
  // type, a warning.
  // Said once per name (the empty name included), however often the name
  // is assigned again; during a build, to the build, whose flowsheet says
  // it once for all the references that stand on their dummies for the
  // same reason, and not again while it stands.
  const std::string said = m_value.empty() ? std::string("\x01") : m_value;
  if (m_reported != said || zek::Gathering()) {
    std::string why = m_value.empty()    ? std::string("no structure named")
                      : found == nullptr ? "no structure \"" + m_value + "\""
                                         : "structure \"" + m_value + "\" is of another type";
    why += "; using a dummy instance";
    zek::addGatheredDiagnostic(why, PathName(),
                               m_value.empty() ? zek::MessageLevel::Information : zek::MessageLevel::Warning);
    m_reported = said;
  }
}

ZQ_ModelType* ZQ_GlobalStructureRefBase::Dereference() {
  if (m_structure) return m_structure;
  if (m_dummy == nullptr) {
    m_dummy = CreateDummyInstance();
    if (m_dummy) {
      m_dummy->AddRef();
      m_dummy->SetIdentity(Owner(), Name() + "(dummy)");
    }
  }
  return m_dummy;
}
