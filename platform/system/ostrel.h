// The system model library stand-in: the generic model, structure, stream
// and port bases, and the multi-index array bases.
//
// Every generic base has the component list member `ComponentList`, which
// its own Construct registers first, under "ComponentList"; models reach
// the list's component set through it.
#pragma once
#include "platform/zek/zek.h"

// Registers the members every generic base has; shared by the four bases.
void ZQ_RegisterGenericMembers(ZQ_Container& self, ZQ_COMPONENTLISTNAME& list);

class ZQ_GENERICMODEL : public ZQ_ModelTypeEx {
 public:
  explicit ZQ_GENERICMODEL(bool construct = true);
  static const char* ZQ_ContainerId() { return "Model GENERICMODEL\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  bool ContainerDerivesFrom(const char* name) override;
  void Construct();
  ZQ_GENERICMODEL& operator*() { return *this; }

  ZQ_COMPONENTLISTNAME ComponentList;
};

class ZQ_GENERICSTRUCTURE : public ZQ_StructureTypeEx {
 public:
  explicit ZQ_GENERICSTRUCTURE(bool construct = true);
  static const char* ZQ_ContainerId() { return "Structure GENERICSTRUCTURE\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  bool ContainerDerivesFrom(const char* name) override;
  void Construct();
  ZQ_GENERICSTRUCTURE& operator*() { return *this; }

  ZQ_COMPONENTLISTNAME ComponentList;
};

class ZQ_GENERICSTREAM : public ZQ_ModelTypeEx {
 public:
  explicit ZQ_GENERICSTREAM(bool construct = true);
  static const char* ZQ_ContainerId() { return "Model GENERICSTREAM\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  bool ContainerDerivesFrom(const char* name) override;
  void Construct();
  ZQ_GENERICSTREAM& operator*() { return *this; }

  ZQ_COMPONENTLISTNAME ComponentList;
};

// Every port has, besides its component list, the host-maintained flag
// LINKED: true while a connection joins the port, false otherwise, not
// settable by users.  (Models spell it IsConnected, LINKED or QFLAG; the
// C++ member is LINKED so as not to clash with IsConnected().)
class ZQ_GENERICPORT : public ZQ_PortTypeEx {
 public:
  explicit ZQ_GENERICPORT(bool construct = true);
  static const char* ZQ_ContainerId() { return "Port GENERICPORT\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  bool ContainerDerivesFrom(const char* name) override;
  void Construct();
  ZQ_GENERICPORT& operator*() { return *this; }
  void SetConnected(bool on) override {
    ZQ_PortTypeEx::SetConnected(on);
    LINKED.m_value = on;
  }

  ZQ_COMPONENTLISTNAME ComponentList;
  ZQ_LOGICALPARAMETER LINKED;
};

// A control port: signals only, never exported.
class ZQ_CONTROLPORT : public ZQ_GENERICPORT {
 public:
  explicit ZQ_CONTROLPORT(bool construct = true) : ZQ_GENERICPORT(construct) {}
  static const char* ZQ_ContainerId() { return "Port CONTROLPORT\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  bool ContainerDerivesFrom(const char* name) override;
  ZQ_CONTROLPORT& operator*() { return *this; }
};

// Multi-index array bases.  Find takes one index per letter, in letter order.
// SetDim is the runtime's own code, out of line like ZQ_BASE_I's: the list
// of sets it builds comes from the runtime's heap, never from a library's.
class ZQ_BASE_II : public ZQ_Matrix {
 public:
  ZQ_BASE_II() : ZQ_Matrix(2) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b);
  ZQ_Type* Find(int a, int b) const { return Lookup(a, b); }
};
class ZQ_BASE_IS : public ZQ_Matrix {
 public:
  ZQ_BASE_IS() : ZQ_Matrix(2) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b);
  ZQ_Type* Find(int a, const char* b) const { return Lookup(a, b); }
};
class ZQ_BASE_SI : public ZQ_Matrix {
 public:
  ZQ_BASE_SI() : ZQ_Matrix(2) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b);
  ZQ_Type* Find(const char* a, int b) const { return Lookup(a, b); }
};
class ZQ_BASE_SS : public ZQ_Matrix {
 public:
  ZQ_BASE_SS() : ZQ_Matrix(2) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b);
  ZQ_Type* Find(const char* a, const char* b) const {
    return Lookup(a, b);
  }
};
class ZQ_BASE_III : public ZQ_Matrix {
 public:
  ZQ_BASE_III() : ZQ_Matrix(3) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c);
  ZQ_Type* Find(int a, int b, int c) const {
    return Lookup(a, b, c);
  }
};
class ZQ_BASE_SII : public ZQ_Matrix {
 public:
  ZQ_BASE_SII() : ZQ_Matrix(3) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c);
  ZQ_Type* Find(const char* a, int b, int c) const {
    return Lookup(a, b, c);
  }
};
class ZQ_BASE_SIS : public ZQ_Matrix {
 public:
  ZQ_BASE_SIS() : ZQ_Matrix(3) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c);
  ZQ_Type* Find(const char* a, int b, const char* c) const {
    return Lookup(a, b, c);
  }
};
class ZQ_BASE_SSS : public ZQ_Matrix {
 public:
  ZQ_BASE_SSS() : ZQ_Matrix(3) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c);
  ZQ_Type* Find(const char* a, const char* b, const char* c) const {
    return Lookup(a, b, c);
  }
};
class ZQ_BASE_SISS : public ZQ_Matrix {
 public:
  ZQ_BASE_SISS() : ZQ_Matrix(4) {}
  void SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c, ZQ_Set& d);
  ZQ_Type* Find(const char* a, int b, const char* c, const char* d) const {
    return Lookup(a, b, c, d);
  }
};

// A connection member: names a joint of two ports.  The equations of a
// connection come from the host (ZQ_Connection); the member has none.
class ZQ_CONNECTION : public ZQ_Container {
 public:
  explicit ZQ_CONNECTION(bool construct = true) {}
  static const char* ZQ_ContainerId() { return "Connection CONNECTION\t2006.5"; }
  const char* ZQ_DefaultDESCRIPTION() const override { return ZQ_ContainerId(); }
  ZQ_CONNECTION& operator*() { return *this; }
};
