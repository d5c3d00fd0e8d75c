// Interfaces shared by the host and the model library at load time: the
// message sink, the options handler and the initialisation record the host
// hands over with VRInitialize.
#pragma once

// A host object that receives the library's message lines.
class ZEKMessageSink {
 public:
  virtual ~ZEKMessageSink() = default;
  // One finished line, NUL-terminated, without a line end.  The text is only
  // valid during the call.
  virtual int WriteLine(const char* line) = 0;
  // Closes one message and passes on the status it was issued with.
  virtual int EndMessage(int status) = 0;
};

// Answers numbered option requests.  -1 means "not answered by me".
class ZEKOptionsHandler {
 public:
  virtual ~ZEKOptionsHandler() = default;
  virtual int RequestOption(int request, int* intAnswer, double* realAnswer,
                            const char** textAnswer) = 0;
};

// The record of VRInitialize.  Levels 1 to 3 are accepted, all alike.
struct DLLInitializationData {
  int level;
  ZEKMessageSink* sink;                // null: messages go to standard output
  ZEKOptionsHandler* optionsHandler;   // null: no handler
  void* hostServices;                  // stored and handed back, never called
};
