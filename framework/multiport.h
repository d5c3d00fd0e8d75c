// ZQ_MULTIPORT<P>: a port holding any number of named connections, each a
// port of type P, kept in the array CONNECTION over the connection-name set.
// The three kinds differ only in their class.
#pragma once
#include "framework/arrays.h"
#include "platform/zek/zek_members.h"

template <class P>
class ZQ_MULTIPORT : public ZQ_MULTIPORT_BaseType {
 public:
  ZQ_MULTIPORT() {
    CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", ZQ_DirNone, false);
    CONNECTION.SetDim(m_connectionNames);
  }
  ZQ_MULTIPORT& operator=(const ZQ_MULTIPORT& o) {
    ZQ_MULTIPORT_BaseType::operator=(o);
    CONNECTION = o.CONNECTION;
    return *this;
  }

  // Adds the connection `name` and returns its port.  The connection array
  // takes the multiport's direction and export setting of this moment.
  ZQ_PortType* CreateConnectionPort(const char* name, unsigned context) override {
    CONNECTION.SetDirection(Direction());
    if (IsToBeExported())
      CONNECTION.HostPortType(HostPortTypeCode());
    else
      CONNECTION.UnsetIsToBeExported();
    ZQ_StrSetValue names(static_cast<const ZQ_SetValue&>(m_connectionNames.v()));
    names += KRValue(name);
    ZQ_Value value(names, context, 0, 0);
    m_connectionNames.Assign(&value);
    return dynamic_cast<ZQ_PortType*>(CONNECTION.Find(name));
  }

  ZQ_PortType* FindConnectionPort(const char* name) override {
    return dynamic_cast<ZQ_PortType*>(CONNECTION.Find(name));
  }

  // The multiport counts as one port ahead of its connections.
  int PortCount(bool) override { return CONNECTION.PortCount(false) + 1; }
  ZQ_Type* GetPort(int& index, bool) override {
    --index;
    if (index < 0) return this;
    return CONNECTION.GetPort(index, false);
  }
  void DumpStructure() override { ZQ_PortType::DumpStructure(); }

  ZQ_ARRAY_S<P, P> CONNECTION;
};
