// The proxy options handler and the process-wide state behind the three
// initialisation exports.
#pragma once
#include "platform/zek/zek_interfaces.h"

// Asks the handler that was current when it was registered first and falls
// back to the dummy handler when that one answers -1.  Owns neither.
class ProxyOptionsHandler : public ZEKOptionsHandler {
 public:
  ProxyOptionsHandler() = default;
  int RequestOption(int request, int* intAnswer, double* realAnswer,
                    const char** textAnswer) override;

  ZEKOptionsHandler* m_pDummyHandler = nullptr;
  ZEKOptionsHandler* m_pPreviousHandler = nullptr;
};

namespace vandor {
// The message sink of the last accepted record (null: standard output).
ZEKMessageSink* currentSink();
// The options handler now current (the host's or the proxy).
ZEKOptionsHandler* currentOptionsHandler();
// The one proxy of the process.
ProxyOptionsHandler& proxy();
// Back to the state at load: zeroed record, no sink, no handler, an empty
// proxy.  For tests, which need a fresh process state per case.
void resetInitialisationState();
}  // namespace vandor
