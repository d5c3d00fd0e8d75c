// The port setting a member type asks of the host when it is registered.
#pragma once

// A HostPortType code (0 material, 1 material with polymer attributes,
// 2 heat), ZQ_NotExportedPort for ports that are not exported (control
// ports), or ZQ_NotAPort.  Port types specialise it; arrays of ports
// forward to their element type.
constexpr int ZQ_NotAPort = -1;
constexpr int ZQ_NotExportedPort = -2;
template <class T, class = void>
struct ZQ_HostPortKind {
  static constexpr int value = ZQ_NotAPort;
};
