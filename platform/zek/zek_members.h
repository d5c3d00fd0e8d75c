// Host bases of the member families that link a model to things outside
// itself: external references, replaceable sub-model slots, global links,
// global-structure references and the multiport.
//
// The library's typed templates derive from these and add typed access and
// the creation of objects of their type.  The host (the flowsheet, see
// zek_flowsheet.h) does the linking:
//  - an external reference is linked to the member of the same name of the
//    model that holds its owner, following references of the holder hop by
//    hop (see ZQ_Flowsheet::ResolveExternal);
//  - a virtual slot is linked to an object the host makes (its default, or
//    the type its text names) or to a member given with SetVirtual;
//  - a global link is linked to the flowsheet-wide object of its name;
//  - a global-structure reference is resolved whenever its name is
//    assigned, to the flowsheet structure of that name when that structure
//    is of a compatible type, else to a dummy instance of its own.
#pragma once
#include <string>

#include "zek_container.h"

// Sets and gives the link of an external reference.
class ZQ_ExternalBase : public ZQ_Type {
 public:
  ZQ_Kind Kind() const override { return ZQ_Kind::External; }
  ZQ_Containable* ExternalLink() const { return m_link; }
  void SetExternalLink(ZQ_Containable* target) { m_link = target; }

  // Identity text of the declared target type.
  virtual const char* ExternalTypeName() = 0;
  // Whether an object can stand as the target (it is of the declared type).
  virtual bool IsCompatibleTarget(ZQ_Containable* candidate) = 0;
  // A new object of the declared type, for a model without a holder; null
  // when the allocation fails.  The caller owns it.
  virtual ZQ_Type* NewStandInTarget() = 0;

 protected:
  ZQ_ExternalBase() = default;
  ZQ_ExternalBase(const ZQ_ExternalBase& o) : ZQ_Type(o), m_link(o.m_link) {}
  ZQ_ExternalBase& operator=(const ZQ_ExternalBase& o) {
    m_link = o.m_link;
    return *this;
  }

 private:
  ZQ_Containable* m_link = nullptr;
};

// A slot: a string parameter naming the concrete type, linked to one object.
class ZQ_VirtualBase : public ZQ_STRINGPARAMETER {
 public:
  ~ZQ_VirtualBase() override;
  ZQ_Kind Kind() const override { return ZQ_Kind::Virtual; }
  ZQ_Type* VirtualLink() const { return m_link; }
  // Links a member of the caller's (not owned).
  void SetVirtual(ZQ_Type* object);
  // Links an object made for the host; the slot holds one reference to it.
  void SetOwnedVirtual(ZQ_Type* object);
  bool OwnsLink() const { return m_owned; }

  virtual ZQ_Type* NewDefaultVirtual() = 0;
  virtual const char* VirtualBaseType() = 0;

 protected:
  ZQ_VirtualBase() : ZQ_STRINGPARAMETER(false) {}
  ZQ_VirtualBase(const ZQ_VirtualBase& o) : ZQ_STRINGPARAMETER(o) {}
  // A copy takes the text only: the linked object stays with its slot.
  ZQ_VirtualBase& operator=(const ZQ_VirtualBase& o) {
    ZQ_STRINGPARAMETER::operator=(o);
    return *this;
  }

 private:
  void dropLink();
  ZQ_Type* m_link = nullptr;
  bool m_owned = false;
};

class ZQ_GlobalBase : public ZQ_Type {
 public:
  ZQ_Kind Kind() const override { return ZQ_Kind::Global; }
  ZQ_Containable* GlobalLink() const { return m_link; }
  void SetGlobalLink(ZQ_Containable* target) { m_link = target; }
  // A new object of the link's type; the caller owns it.
  virtual ZQ_Type* NewDefaultGlobal() = 0;

 protected:
  ZQ_GlobalBase() = default;
  ZQ_GlobalBase(const ZQ_GlobalBase& o) : ZQ_Type(o), m_link(o.m_link) {}
  ZQ_GlobalBase& operator=(const ZQ_GlobalBase& o) {
    m_link = o.m_link;
    return *this;
  }

 private:
  ZQ_Containable* m_link = nullptr;
};

// Where global-structure references find structures by name.
class ZQ_StructureDirectory {
 public:
  virtual ~ZQ_StructureDirectory() = default;
  virtual ZQ_ModelType* FindStructure(const char* name) = 0;
};

class ZQ_GlobalStructureRefBase : public ZQ_STRINGPARAMETER {
 public:
  ~ZQ_GlobalStructureRefBase() override;
  ZQ_Kind Kind() const override { return ZQ_Kind::StructureRef; }

  // The structure now referred to: the named one, or the dummy instance
  // while the name does not resolve.  Null only when not even a dummy could
  // be made.
  ZQ_ModelType* Dereference();
  bool IsResolved() const { return m_structure != nullptr; }

  // Assigning the name resolves the reference at once, so later statements
  // of the same assignments already see the structure.
  int Assign(ZQ_Value* value) override;
  // Resolves the current name again (after the directory changed).
  void Resolve();

  virtual ZQ_ModelType* CreateDummyInstance() = 0;
  virtual bool CheckCompatibleStructureType(ZQ_ModelType* candidate) = 0;

  // The directory of the active flowsheet (null: none).
  static ZQ_StructureDirectory* s_directory;

 protected:
  ZQ_GlobalStructureRefBase() : ZQ_STRINGPARAMETER(false) {}
  ZQ_GlobalStructureRefBase(const ZQ_GlobalStructureRefBase& o) : ZQ_STRINGPARAMETER(o) {}
  ZQ_GlobalStructureRefBase& operator=(const ZQ_GlobalStructureRefBase& o) {
    ZQ_STRINGPARAMETER::operator=(o);
    Resolve();
    return *this;
  }

 private:
  ZQ_ModelType* m_structure = nullptr;  // the named structure, not owned
  ZQ_ModelType* m_dummy = nullptr;      // one reference held
  std::string m_reported;               // name last reported as unresolved
};

// A port holding any number of named connection ports.  The typed multiport
// keeps the connections in an array over the connection-name set.
class ZQ_MULTIPORT_BaseType : public ZQ_PortType {
 public:
  static const char* ZQ_ContainerId() { return "Port MULTIPORT\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  bool IsAMultiport() const { return true; }
  ZQ_STRINGSET& ConnectionNames() { return m_connectionNames; }

  virtual ZQ_PortType* CreateConnectionPort(const char* name, unsigned context) = 0;
  virtual ZQ_PortType* FindConnectionPort(const char* name) = 0;
  // Takes the connection `name` out of the connection set; its port goes.
  void RemoveConnectionPort(const char* name);

 protected:
  // The connection-name set is the base's own member "ConnectionSet".
  ZQ_MULTIPORT_BaseType() {
    m_connectionNames.AddProperty(this, "ConnectionSet", "Names of the active connections",
                                  ZQ_DirNone, false);
  }
  ZQ_MULTIPORT_BaseType(const ZQ_MULTIPORT_BaseType& o) : ZQ_PortType(o) {}
  ZQ_MULTIPORT_BaseType& operator=(const ZQ_MULTIPORT_BaseType& o) {
    m_connectionNames = o.m_connectionNames;
    return *this;
  }

  ZQ_STRINGSET m_connectionNames;
};
