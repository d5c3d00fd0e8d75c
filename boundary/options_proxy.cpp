#include "boundary/options_proxy.h"

#include "boundary/exports.h"

namespace {
DLLInitializationData g_stored = {0, nullptr, nullptr, nullptr};
ZEKMessageSink* g_sink = nullptr;
ZEKOptionsHandler* g_handler = nullptr;
ProxyOptionsHandler g_proxy;
}  // namespace

namespace vandor {
ZEKMessageSink* currentSink() { return g_sink; }
ZEKOptionsHandler* currentOptionsHandler() { return g_handler; }
ProxyOptionsHandler& proxy() { return g_proxy; }
void resetInitialisationState() {
  g_stored = DLLInitializationData{0, nullptr, nullptr, nullptr};
  g_sink = nullptr;
  g_handler = nullptr;
  g_proxy.m_pDummyHandler = nullptr;
  g_proxy.m_pPreviousHandler = nullptr;
}
}  // namespace vandor

int ProxyOptionsHandler::RequestOption(int request, int* intAnswer, double* realAnswer,
                                       const char** textAnswer) {
  if (m_pPreviousHandler != nullptr) {
    // Only exactly -1 means "not answered"; other negative codes are answers.
    int answer = m_pPreviousHandler->RequestOption(request, intAnswer, realAnswer, textAnswer);
    if (answer != -1) return answer;
  }
  if (m_pDummyHandler != nullptr)
    return m_pDummyHandler->RequestOption(request, intAnswer, realAnswer, textAnswer);
  return -1;
}

VR_EXPORT int VRInitialize(DLLInitializationData* data) {
  if (data == nullptr) return 0;
  if (data->level < 1 || data->level > 3) return 0;
  g_sink = data->sink;
  g_handler = data->optionsHandler;
  g_stored = *data;
  return 1;
}

VR_EXPORT DLLInitializationData* GetDLLInitializationData() { return &g_stored; }

VR_EXPORT int RegisterDummyOptionsHandler(ZEKOptionsHandler* dummy) {
  ZEKOptionsHandler* previous = g_handler;
  if (previous == &g_proxy) {
    // Registered again while the proxy is current: it must never become its
    // own previous handler (its requests would never end), so only the
    // fallback changes and the handler found at the first registration stays.
    g_proxy.m_pDummyHandler = dummy;
    g_stored.optionsHandler = &g_proxy;
    return 0;
  }
  g_proxy.m_pPreviousHandler = previous;
  g_proxy.m_pDummyHandler = dummy;
  g_handler = &g_proxy;
  g_stored.optionsHandler = &g_proxy;
  if (previous == nullptr && g_stored.level == 0) g_stored.level = 1;
  return previous == nullptr ? 1 : 0;
}
