// Initialisation record, stored copy and the proxy options handler.
#include <gtest/gtest.h>

#include "boundary/exports.h"
#include "boundary/options_proxy.h"

namespace {

// Drives the initialisation entry points with handlers of known answers and then reads back the
// stored record and the current sink and handler. A record is passed to VRInitialize, which copies
// it when the level is accepted; RegisterDummyOptionsHandler then puts the proxy in front of
// whatever handler the record named. This handler counts its calls and writes ten times the
// request number, so a test can tell who was asked and whether output reached the caller. The
// stored record and the proxy outlive a single test, so the fixture resets them on both sides.
class FixedHandler : public ZEKOptionsHandler {
 public:
  explicit FixedHandler(int answer) : answer(answer) {}
  int RequestOption(int request, int* i, double* x, const char** t) override {
    ++asked;
    if (i) *i = request * 10;
    return answer;
  }
  int answer;
  int asked = 0;
};

// Gives the records a real address to carry; no test here depends on a line being written.
class NullSink : public ZEKMessageSink {
 public:
  int WriteLine(const char*) override { return 0; }
  int EndMessage(int s) override { return s; }
};

class Initialisation : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a test from seeing an earlier record and from leaving behind
  // pointers to its local sinks and handlers.
  void SetUp() override { vandor::resetInitialisationState(); }
  void TearDown() override { vandor::resetInitialisationState(); }
};

TEST_F(Initialisation, RecordLevelsAcceptedAndRefused) {
  NullSink sink;
  FixedHandler handler(0);
  int services = 0;
  EXPECT_EQ(VRInitialize(nullptr), 0);
  // The pointer is fetched once and used after later resets and calls, so the stored record must
  // stay at one address and be updated in place.
  DLLInitializationData* stored = GetDLLInitializationData();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->level, 0);
  EXPECT_EQ(stored->sink, nullptr);

  struct Case {
    int level;
    int expected;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {0, 0}, {4, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // Each row starts from a known level 1 record without a sink. A refused level can then be told
    // from a partly copied one: for level 4 both the level and the null sink must survive.
    vandor::resetInitialisationState();
    DLLInitializationData first = {1, nullptr, nullptr, nullptr};
    ASSERT_EQ(VRInitialize(&first), 1);
    DLLInitializationData record = {c.level, &sink, &handler, &services};
    EXPECT_EQ(VRInitialize(&record), c.expected) << c.level;
    if (c.expected == 1) {
      EXPECT_EQ(stored->level, c.level);
      EXPECT_EQ(stored->sink, &sink);
      EXPECT_EQ(stored->optionsHandler, &handler);
      EXPECT_EQ(stored->hostServices, &services);
      EXPECT_EQ(vandor::currentSink(), &sink);
    } else {
      // The earlier accepted record stays in force.
      EXPECT_EQ(stored->level, 1);
      EXPECT_EQ(stored->sink, nullptr);
      EXPECT_EQ(vandor::currentSink(), nullptr);
    }
  }
}

TEST_F(Initialisation, RecordIsCopiedNotKept) {
  NullSink sink;
  DLLInitializationData record = {2, &sink, nullptr, nullptr};
  ASSERT_EQ(VRInitialize(&record), 1);
  // Changing the caller's record after the call must not reach the stored one, so a caller may
  // keep it on the stack. The objects it points to are a different matter: the sink itself is
  // still used by address.
  record.level = 7;
  record.sink = nullptr;
  EXPECT_EQ(GetDLLInitializationData()->level, 2);
  EXPECT_EQ(vandor::currentSink(), &sink);
}

TEST_F(Initialisation, DummyHandlerBeforeAnyRecord) {
  FixedHandler dummy(5);
  // Registering without any record counts as initialisation: the level becomes 1 and the proxy
  // becomes the handler. The result 1 tells that no earlier handler existed.
  EXPECT_EQ(RegisterDummyOptionsHandler(&dummy), 1);
  DLLInitializationData* stored = GetDLLInitializationData();
  EXPECT_EQ(stored->level, 1);
  EXPECT_EQ(stored->sink, nullptr);
  EXPECT_EQ(stored->optionsHandler, &vandor::proxy());
  EXPECT_EQ(stored->hostServices, nullptr);
  int i = 0;
  // The call goes through the proxy to the dummy, since there is no previous handler to ask first.
  EXPECT_EQ(stored->optionsHandler->RequestOption(3, &i, nullptr, nullptr), 5);
  EXPECT_EQ(dummy.asked, 1);

  // A later record replaces the proxy as current handler.
  FixedHandler host(0);
  DLLInitializationData record = {1, nullptr, &host, nullptr};
  ASSERT_EQ(VRInitialize(&record), 1);
  EXPECT_EQ(vandor::currentOptionsHandler(), &host);
  EXPECT_EQ(stored->optionsHandler, &host);
}

TEST_F(Initialisation, DummyHandlerAfterRecordWithoutHandlerKeepsLevel) {
  DLLInitializationData record = {3, nullptr, nullptr, nullptr};
  ASSERT_EQ(VRInitialize(&record), 1);
  FixedHandler dummy(-1);
  EXPECT_EQ(RegisterDummyOptionsHandler(&dummy), 1);
  // Level 1 is a default for the uninitialised state; an accepted level of 3 must not be lowered
  // to it.
  EXPECT_EQ(GetDLLInitializationData()->level, 3);
}

// An answer of -1 passes the request on to the dummy; any other answer, such as 0 or -2, ends it.
// So {-1, 7} yields 7, while {-2, 7} yields -2 and leaves the dummy unasked. With nobody to ask,
// the proxy itself answers -1.
TEST_F(Initialisation, ProxyAsksPreviousThenDummy) {
  struct Case {
    int previous;  // answer of the host's handler; 99: no host handler
    int dummy;     // answer of the dummy; 99: no dummy
    int expected;
    bool dummyAsked;
  } cases[] = {
      {0, 7, 0, false},   {-2, 7, -2, false}, {-1, 7, 7, true},   {-1, -1, -1, true},
      {99, 7, 7, true},   {99, 99, -1, false}, {-1, 99, -1, false}, {3, 99, 3, false},
  };
  for (const auto& c : cases) {
    vandor::resetInitialisationState();
    FixedHandler previous(c.previous), dummy(c.dummy);
    DLLInitializationData record = {1, nullptr, c.previous == 99 ? nullptr : &previous, nullptr};
    ASSERT_EQ(VRInitialize(&record), 1);
    // The result reports whether a host handler was missing, and it does so even when the dummy
    // passed in is null.
    EXPECT_EQ(RegisterDummyOptionsHandler(c.dummy == 99 ? nullptr : &dummy),
              c.previous == 99 ? 1 : 0);
    int i = -5;
    double x = 0;
    const char* t = nullptr;
    EXPECT_EQ(vandor::currentOptionsHandler()->RequestOption(4, &i, &x, &t), c.expected)
        << c.previous << " " << c.dummy;
    EXPECT_EQ(dummy.asked > 0, c.dummyAsked) << c.previous << " " << c.dummy;
    // The proxy neither reads nor resets the answers: what the first handler
    // wrote is still there.
    if (c.previous != 99 || c.dummy != 99) {
      // Request 4 makes a handler write 40, while -5 would mean that nobody was called. The row
      // without any handler is left out for that reason.
      EXPECT_EQ(i, 40);
    }
  }
}

// At the second call the current handler is already the proxy. Were it saved as its own previous
// handler, a request answered with -1 would recurse without end. The host must stay the previous
// handler, and the second dummy replaces the first.
TEST_F(Initialisation, SecondRegistrationNeverMakesTheProxyItsOwnPrevious) {
  FixedHandler host(-1), first(1), second(2);
  DLLInitializationData record = {1, nullptr, &host, nullptr};
  ASSERT_EQ(VRInitialize(&record), 1);
  EXPECT_EQ(RegisterDummyOptionsHandler(&first), 0);
  EXPECT_EQ(RegisterDummyOptionsHandler(&second), 0);
  EXPECT_EQ(vandor::proxy().m_pPreviousHandler, &host);
  EXPECT_EQ(vandor::proxy().m_pDummyHandler, &second);
  int i = 0;
  // Ends, and reaches the new fallback.
  EXPECT_EQ(vandor::currentOptionsHandler()->RequestOption(1, &i, nullptr, nullptr), 2);
}

}  // namespace
