// Tests of the message formatter KrPrint: format scanning, conversions,
// errors, line wrapping, the open line between messages and the scratch
// buffer.
#include "boundary/krprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "boundary/exports.h"
#include "platform/zek/zek_alloc.h"

namespace {

using vandor::krprint_detail::resetForTests;
using vandor::krprint_detail::scratchCapacity;

// An error text is followed in the line by the offending specifier as written, then by the rest of
// the format. The tables further down build their expected lines from these strings during static
// initialisation, which runs in order of definition, so the strings must stay above them.
const std::string kErrWidth = "BAD FORMATTING (width exceeds 512 characters)>>>";
const std::string kErrWidthDigits = "BAD FORMATTING (width digits expected)>>>";
const std::string kErrPrecision = "BAD FORMATTING (precision digits expected)>>>";
const std::string kErrType = "BAD FORMATTING (unrecognized type specifier)>>>";
const std::string kErrTooMany = "BAD FORMATTING (too many format specifiers)>>>";
const std::string kErrCheck = "BAD FORMATTING (check format string)>>>";

// At 77 characters this is far below the wrap limit, and it holds no percent sign or backslash, so
// it must come out unchanged as one line.
const char kJacobianText[] =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";

// Records every call in order: "L:<line>" for WriteLine, "E:<status>" for EndMessage.
class RecordingSink : public ZEKMessageSink {
 public:
  int WriteLine(const char* line) override {
    // Copies the text at once, so the log does not depend on how long the caller's line buffer
    // lives.
    log.push_back("L:" + std::string(line));
    return 0;
  }
  int EndMessage(int status) override {
    log.push_back("E:" + std::to_string(status));
    // KrPrint hands this answer back as its own result, so a test can set it to see the value
    // travel through.
    return endAnswer;
  }
  // All lines of the log run together; wrapping moves no character, so this
  // is the message text whatever the break positions.
  std::string joinedLines() const {
    // Entries for the end of a message are skipped. Tests use this when the output may exceed 256
    // characters and the break positions are not their subject.
    std::string all;
    for (const std::string& entry : log)
      if (entry.rfind("L:", 0) == 0) all += entry.substr(2);
    return all;
  }

  std::vector<std::string> log;
  int endAnswer = 0;
};

// A null sink selects standard output. The record can be a local because VRInitialize copies it,
// but the sink must outlive its installation. A failed ASSERT leaves just this function, not the
// calling test.
void installSink(ZEKMessageSink* sink) {
  DLLInitializationData record{1, sink, nullptr, nullptr};
  ASSERT_EQ(VRInitialize(&record), 1);
}

std::string rep(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// The expected log of one message with status 0.
std::vector<std::string> logOf(const std::vector<std::string>& lines, int status = 0) {
  std::vector<std::string> log;
  for (const std::string& line : lines) log.push_back("L:" + line);
  // The end of the message is logged even when no line was sent, so a message that keeps its line
  // open gives "E:0" alone.
  log.push_back("E:" + std::to_string(status));
  return log;
}

// Routes messages into a recording sink. KrPrint keeps an open line from one message to the next,
// so the state is cleared before each test, and a test that ends with an unfinished line cannot
// leak into the next one.
class KrPrintTest : public testing::Test {
 protected:
  void SetUp() override {
    resetForTests();
    installSink(&sink_);
  }
  void TearDown() override {
    // The sink is a member and dies with the fixture, so the stored pointer has to be cleared
    // before that.
    installSink(nullptr);
    resetForTests();
  }

  RecordingSink sink_;
};

// Runs without a sink, so lines go to standard output, where the tests capture them.
class KrPrintStdoutTest : public testing::Test {
 protected:
  void SetUp() override {
    resetForTests();
    installSink(nullptr);
  }
  void TearDown() override { resetForTests(); }
};

// ---------------------------------------------------------------------------
// Table-driven cases: one message with status 0 through the sink.

struct Case {
  const char* name;
  std::string format;
  // Receives the format at call time and holds the argument addresses already bound, so rows with
  // different argument counts fit one type.
  std::function<int(const char*)> call;
  std::vector<std::string> lines;
};

// Binds the value addresses of one message; the format comes from the case.
template <typename... Args>
std::function<int(const char*)> with(Args... args) {
  // KrPrint takes the address of each number or character and the text pointer itself for strings.
  // The lambda copies these pointers, not the values behind them, so the arguments must be objects
  // that still exist when the test runs; the constants at namespace scope below meet that.
  return [=](const char* format) { return KrPrint(0, format, args...); };
}

const int kSeven = 7;
const int kZero = 0;
const int kMinus42 = -42;
const int kMinusOne = -1;
const int k42 = 42;
const int k255 = 255;
const int k8 = 8;
const double k351 = 351.25;
const double k1234 = 1234.5;
const double kTiny = 1e-5;
const double kTwoHalf = 2.5;
// The neighbours are garbage that a wider or narrower read would pick up.
const std::int32_t kLongFive[2] = {5, 0x7ffffff0};
// Read as 32 bits this is -1, so %lx gives ffffffff; a 64-bit read would mix in the second
// element.
const std::int32_t kLongMinusOne[2] = {-1, 0x12345678};
const std::int16_t kShortMinusTwo[2] = {-2, 0x7777};
const std::int16_t kShortMin[2] = {-32768, 0x7777};
// Lies beyond 32 bits, so a conversion that took half of it would print another number.
const std::int64_t kBig = -1234567890123LL;
const std::int64_t kPattern = 0x1122334455667788LL;
const std::int64_t kAllOnes = -1;
const char kA = 'A', kB = 'B', kC = 'C', kNul = '\0';
// 0xD800 is the first half of a surrogate pair. Alone it names no character and has no UTF-8 form,
// so its conversion must fail.
const char16_t kWideB = u'B', kWideC = u'C', kWideNul = u'\0', kWideSurrogate = 0xD800;
const char kAbc[] = "abc";
const char kEmpty[] = "";
const char kTwoLines[] = "x\ny";
const char16_t kWide[] = u"wide";
const char16_t kWideEmpty[] = u"";
const char16_t kWideAccents[] = u"\u00e9\u00e9";
// Needs two, three and four UTF-8 bytes for its three characters, the last of which is a surrogate
// pair in UTF-16.
const char16_t kWideMixed[] = u"\u00e9\u20ac\U0001F600";
// The valid letter before the lone low surrogate shows that the whole text fails and no converted
// prefix is kept.
const char16_t kLoneSurrogate[] = {u'a', 0xDC00, 0};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The name becomes part of the test name, so it must be unique within its table and use letters,
// digits or underscores.
std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

class KrPrintTable : public KrPrintTest, public testing::WithParamInterface<Case> {};

// Compares the complete log, so extra lines, missing lines and a missing end of message fail
// alike. The result of the call is not checked here; other tests cover it.
TEST_P(KrPrintTable, SendsExpectedLines) {
  const Case& c = GetParam();
  c.call(c.format.c_str());
  EXPECT_EQ(sink_.log, logOf(c.lines));
}

// A real newline and the two characters backslash and n both end a line. A final line end sends no
// extra empty line, yet an entirely empty format sends one. "%&" suppresses the send at the end of
// the message: "ab%&" logs no line, but any text after it makes the line go out as usual.
const Case kScanCases[] = {
    {"EmptyFormatSendsOneEmptyLine", "", with(), {""}},
    {"PlainText", "hello", with(), {"hello"}},
    {"TrailingLineEndSendsOnce", "abc\n", with(), {"abc"}},
    {"TrailingBackslashNSendsOnce", "abc\\n", with(), {"abc"}},
    {"TwoLineEndsSendEmptyLine", "a\n\nb", with(), {"a", "", "b"}},
    {"TwoBackslashNSendEmptyLine", "a\\n\\nb", with(), {"a", "", "b"}},
    {"OtherBackslashIsLiteral", "a\\tb\\", with(), {"a\\tb\\"}},
    {"DoublePercentIsOnePercent", "100%% sure", with(), {"100% sure"}},
    {"ContinuationKeepsLineOpen", "ab%&", with(), {}},
    {"ContinuationThenTextSendsLine", "ab%&cd", with(), {"abcd"}},
    {"ContinuationThenLineEnd", "ab%&\\n", with(), {"ab"}},
    {"ContinuationAcceptsFlagsWidthPrecision", "ab%-5.2&", with(), {}},
    {"LineEndInsideConversionOutput", "%s|", with(kTwoLines), {"x", "y|"}},
};
INSTANTIATE_TEST_SUITE_P(Scan, KrPrintTable, testing::ValuesIn(kScanCases), caseName);

// Lengths decide how many bytes are read from the address. "%hx" of -2 prints fffe, so the value
// is cut back to 16 bits after sign extension. For wide text the precision limits UTF-8 bytes:
// "%.3ls" of two accented letters, two bytes each, keeps one letter because the second would need
// a fourth byte.
const Case kConversionCases[] = {
    {"RealWidthPrecision", "%8.2f", with(&k351), {"  351.25"}},
    {"RealExponentForms", "%e %G %g", with(&k1234, &kTiny, &kTiny), {"1.234500e+03 1E-05 1e-05"}},
    // A real is a double whatever length is written ("L" is no long double).
    {"RealIgnoresLength", "%lf %Lf %hf %I64f", with(&kTwoHalf, &kTwoHalf, &kTwoHalf, &kTwoHalf),
     {"2.500000 2.500000 2.500000 2.500000"}},
    {"IntFlags", "%d|%i|%+d|% d|%05d|%-4d|", with(&kMinus42, &kMinus42, &k42, &k42, &k42, &k42),
     {"-42|-42|+42| 42|00042|42  |"}},
    {"IntBases", "%x %X %o %#o %#x %u", with(&k255, &k255, &k8, &k8, &k255, &kMinusOne),
     {"ff FF 10 010 0xff 4294967295"}},
    {"LongReadsThirtyTwoBits", "%ld %Ld %lx %Lu", with(kLongFive, kLongFive, kLongMinusOne, kLongMinusOne),
     {"5 5 ffffffff 4294967295"}},
    {"ShortSignExtended", "%hd %hd %hi", with(kShortMinusTwo, kShortMin, kShortMinusTwo), {"-2 -32768 -2"}},
    {"ShortPrintedAsShort", "%hx %hu %hX", with(kShortMinusTwo, kShortMinusTwo, kShortMin), {"fffe 65534 8000"}},
    {"Int64", "%I64d %I64x %I64u %I64X", with(&kBig, &kPattern, &kAllOnes, &kPattern),
     {"-1234567890123 1122334455667788 18446744073709551615 1122334455667788"}},
    {"NarrowCharAnyLength", "%c%hc%I64c", with(&kA, &kB, &kC), {"ABC"}},
    {"NarrowCharWidth", "%3c|%-3c|", with(&kA, &kA), {"  A|A  |"}},
    {"WideChar", "%lc%Lc|%3lc|%-3lc|", with(&kWideB, &kWideC, &kWideB, &kWideB), {"BC|  B|B  |"}},
    {"NarrowTextAnyLength", "%s %hs %I64s", with(kAbc, kAbc, kAbc), {"abc abc abc"}},
    {"NarrowTextWidthPrecision", "%5s|%-5s|%.2s", with(kAbc, kAbc, kAbc), {"  abc|abc  |ab"}},
    {"WideTextWidthPrecision", "%ls|%Ls|%6ls|%-6ls|%.2ls", with(kWide, kWide, kWide, kWide, kWide),
     {"wide|wide|  wide|wide  |wi"}},
    {"WideTextAsUtf8", "%ls", with(kWideMixed), {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}},
    // The precision counts bytes and never splits a character.
    {"WidePrecisionKeepsCharactersWhole", "%.2ls|%.3ls", with(kWideAccents, kWideAccents),
     {"\xc3\xa9|\xc3\xa9"}},
    {"NulCharAndEmptyTextAreNoError", "[%c][%s][%lc][%ls][%.0s]",
     with(&kNul, kEmpty, &kWideNul, kWideEmpty, kEmpty), {"[][][][][]"}},
};
INSTANTIATE_TEST_SUITE_P(Conversion, KrPrintTable, testing::ValuesIn(kConversionCases), caseName);

// Output produced before the error stays in the line. An empty result counts as an error when the
// value was not empty text: "%.0d" of 0 and "%.0s" of "abc" fail, while "%.0s" of "" is accepted
// among the conversion cases. In RestIsLiteral the first "%d" prints 7, "%q" fails, and the later
// "%d" is copied as text although another argument is available.
const Case kErrorCases[] = {
    {"UnknownType", "x%qy", with(), {"x" + kErrType + "%qy"}},
    {"PercentAtEnd", "ab%", with(), {"ab" + kErrType + "%"}},
    {"EndAfterFlagsAndWidth", "%-5", with(), {kErrType + "%-5"}},
    {"EndAfterLength", "%5.2l", with(), {kErrType + "%5.2l"}},
    {"IncompleteI64", "%I6d", with(&kSeven), {kErrType + "%I6d"}},
    {"PercentNKeepsEarlierOutput", "%d%n", with(&kSeven), {"7" + kErrType + "%n"}},
    {"WidthAboveLimit", "%513d", with(&kSeven), {kErrWidth + "%513d"}},
    {"HugeWidth", "%99999999999d", with(&kSeven), {kErrWidth + "%99999999999d"}},
    {"StarWidth", "%*d", with(&kSeven), {kErrWidthDigits + "%*d"}},
    {"StarAfterDigits", "%5*d", with(&kSeven), {kErrWidthDigits + "%5*d"}},
    {"DotWithoutDigit", "%.d", with(&kSeven), {kErrPrecision + "%.d"}},
    {"DotThenType", "%5.x", with(&kSeven), {kErrPrecision + "%5.x"}},
    {"EmptyIntegerResult", "%.0d", with(&kZero), {kErrCheck + "%.0d"}},
    {"EmptyResultOfNonEmptyText", "%.0s", with(kAbc), {kErrCheck + "%.0s"}},
    {"PrecisionBeyondInt", "%.3000000000d", with(&kSeven), {kErrCheck + "%.3000000000d"}},
    {"WideLoneSurrogateText", "%ls", with(kLoneSurrogate), {kErrCheck + "%ls"}},
    {"WideLoneSurrogateChar", "%lc", with(&kWideSurrogate), {kErrCheck + "%lc"}},
    // After an error no argument is read, "%%" stays literal, line ends still work.
    {"RestIsLiteral", "%d%q%d%%\\n%d|%%", with(&kSeven, &kSeven),
     {"7" + kErrType + "%q%d%%", "%d|%%"}},
    {"LineEndCharAfterError", "%q\nnext %d", with(), {kErrType + "%q", "next %d"}},
};
INSTANTIATE_TEST_SUITE_P(Error, KrPrintTable, testing::ValuesIn(kErrorCases), caseName);

// Wrapping: the line holds 256 characters and one more comes.
const std::string kWords300 = rep("abcdefghi ", 30);
// Blanks stand at 9, 19, 29 and so on, one after each nine letters, which makes the expected cuts
// easy to work out.
const std::string kWords600 = rep("abcdefghi ", 60);
const std::string kLetters300 = rep("a", 300);
const std::string kBlankFirst = " " + rep("b", 299);
const std::string kDashFirst = "-" + rep("b", 299);
const std::string kExactly256 = rep("c", 256);
const std::string kDashAt100 = rep("a", 100) + "-" + rep("a", 199);
// The blank is at 50 and the dash at 200. Cutting at the blank leaves 250 characters, which fit in
// the second line.
const std::string kBlankBeforeDash = rep("a", 50) + " " + rep("a", 149) + "-" + rep("a", 99);
// The last blank outside the quotes is at 190 and the quoted part runs from 191 to 292, across the
// limit.
const std::string kQuoteSpansWrap = rep("a", 190) + " \"" + rep("word ", 20) + "\" tail";
const std::string kQuotesOnly = rep("a", 100) + "\"" + rep("b", 100) + "\"" + rep("c", 100);
// The quote never closes, so every blank after it counts as quoted and none may be used for a
// break.
const std::string kUnclosedQuote = "\"" + rep("ab ", 100);

// A break goes before the chosen character, which opens the next line, so no text is lost. In the
// 600-character case the second line starts with the blank from 249; its last usable blank is then
// at 250 within that line, so the next cut is at 249 + 250 = 499. A candidate at position 0 is
// ignored, since breaking there would send an empty line and make no progress. A line of exactly
// 256 characters goes out whole.
const Case kWrapCases[] = {
    // The last blank at or below 255 is at 249; it starts the second line.
    {"WordsOfNine", kWords300, with(), {kWords300.substr(0, 249), kWords300.substr(249)}},
    {"SecondWrapCountsFromCarriedBlank", kWords600, with(),
     {kWords600.substr(0, 249), kWords600.substr(249, 250), kWords600.substr(499)}},
    {"NoCandidateCutsAt256", kLetters300, with(), {rep("a", 256), rep("a", 44)}},
    {"BlankAtZeroOnlyCutsAt256", kBlankFirst, with(), {" " + rep("b", 255), rep("b", 44)}},
    {"OtherCandidateAtZeroOnlyCutsAt256", kDashFirst, with(), {"-" + rep("b", 255), rep("b", 44)}},
    {"Exactly256ThenLineEnd", kExactly256 + "\\n", with(), {kExactly256}},
    {"Exactly256AtEnd", kExactly256, with(), {kExactly256}},
    {"OtherCharacterIsCandidate", kDashAt100, with(), {rep("a", 100), kDashAt100.substr(100)}},
    {"BlankPreferredOverLaterCandidate", kBlankBeforeDash, with(),
     {rep("a", 50), kBlankBeforeDash.substr(50)}},
    {"QuotedTextNotCut", kQuoteSpansWrap, with(), {rep("a", 190), kQuoteSpansWrap.substr(190)}},
    {"QuotesAreNoCandidates", kQuotesOnly, with(), {kQuotesOnly.substr(0, 256), kQuotesOnly.substr(256)}},
    {"UnclosedQuoteCutsAt256", kUnclosedQuote, with(),
     {kUnclosedQuote.substr(0, 256), kUnclosedQuote.substr(256)}},
};
INSTANTIATE_TEST_SUITE_P(Wrap, KrPrintTable, testing::ValuesIn(kWrapCases), caseName);

// ---------------------------------------------------------------------------
// Messages, status and result.

TEST_F(KrPrintStdoutTest, LineGoesToStandardOutput) {
  testing::internal::CaptureStdout();
  const int result = KrPrint(0, kJacobianText);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kJacobianText) + "\n");
  EXPECT_EQ(result, 0);
  // Guards the constant itself, so an accidental edit of the expected text is noticed.
  EXPECT_EQ(std::string(kJacobianText).size(), 77u);
}

TEST_F(KrPrintTest, LineGoesToSink) {
  testing::internal::CaptureStdout();
  KrPrint(0, kJacobianText);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(sink_.log, logOf({kJacobianText}));
}

// With no sink to receive the status, a negative one shows up as a prefix on the line. The prefix
// comes before the ordinary output, including a format error.
TEST_F(KrPrintStdoutTest, ErrorStatusWithoutSinkIsPrefixed) {
  testing::internal::CaptureStdout();
  KrPrint(-1, "x%qy");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: x" + kErrType + "%qy\n");
}

// The sink gets the status through EndMessage, so the text carries no prefix and nothing is
// written to standard output.
TEST_F(KrPrintTest, ErrorStatusWithSinkIsPassedOn) {
  testing::internal::CaptureStdout();
  KrPrint(-1, "failed");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(sink_.log, logOf({"failed"}, -1));
}

TEST_F(KrPrintTest, ResultIsTheSinksAnswer) {
  sink_.endAnswer = 42;
  EXPECT_EQ(KrPrint(0, "x"), 42);
}

TEST_F(KrPrintTest, ContinuedLineIsFinishedByNextMessage) {
  KrPrint(0, "T = %8.2f K%&", &k351);
  // The first message sends no line, but its end is still reported to the sink.
  EXPECT_EQ(sink_.log, logOf({}));
  KrPrint(0, " at stage %d\\n", &kSeven);
  const std::string line = "T =   351.25 K at stage 7";
  // 14 characters come from the first message and 11 from the second, which shows that nothing is
  // inserted at the joint.
  EXPECT_EQ(line.size(), 25u);
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"E:0", "L:" + line, "E:0"}));
}

TEST_F(KrPrintTest, ContinuedLineCarriesOverToErrorMessage) {
  KrPrint(0, "step 3:%&");
  KrPrint(-1, " failed");
  // The joined line is sent during the second message, so it is followed by that message's status,
  // -1; the first message already ended with 0.
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"E:0", "L:step 3: failed", "E:-1"}));
}

// The column count must survive the end of a message. Each part has 200 characters and would fit
// alone; together they reach 400, so the line is cut at the blank at 249 and 151 characters
// remain.
TEST_F(KrPrintTest, WrapCarriesOpenLineAcrossMessages) {
  const std::string first = rep("abcdefghi ", 20);  // 200 characters
  KrPrint(0, (first + "%&").c_str());
  KrPrint(0, first.c_str());
  const std::string all = first + first;
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"E:0", "L:" + all.substr(0, 249),
                                                 "L:" + all.substr(249), "E:0"}));
}

// ---------------------------------------------------------------------------
// Widths and the conversion allowance.

TEST_F(KrPrintTest, WidthUpTo512IsAccepted) {
  struct Row {
    const char* format;
    std::string text;
  };
  const Row rows[] = {
      {"%512d", rep(" ", 511) + "7"},
      {"%-512d", "7" + rep(" ", 511)},
      {"%513d", kErrWidth + "%513d"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    sink_.log.clear();
    KrPrint(0, row.format, &kSeven);
    // A field of 512 characters is wrapped into several lines, so the lines are joined before
    // comparing.
    EXPECT_EQ(sink_.joinedLines(), row.text);
    EXPECT_EQ(sink_.log.back(), "E:0");
  }
}

// One message with `count` conversions' worth of arguments, all the same address.
// Left unoptimised: with debug information, the optimiser's variable
// tracking over a call of ten thousand arguments costs the compiler about
// half a minute, and the call itself gains nothing from it.
template <std::size_t... I>
__attribute__((optimize("O0"))) int krPrintWithArgs(const char* format, const void* arg, std::index_sequence<I...>) {
  // The comma expression discards the index and yields the same address once per index, so the
  // pack expands to as many arguments as the sequence is long.
  return KrPrint(0, format, ((void)I, arg)...);
}

// In the first row "%%" gives one percent sign, "%&" gives nothing, and 9999 empty texts add
// nothing, so "%ok" remains and fits in one line. In the second row the allowance is used up
// before the last "%s", which is then reported and copied as text together with "ok".
TEST_F(KrPrintTest, AllowanceIs9999ConversionsPerMessage) {
  constexpr std::size_t kMax = 9999;
  const auto args = std::make_index_sequence<kMax>();
  struct Row {
    const char* name;
    std::string format;
    std::string line;
    bool reported;
  };
  // "%%" and "%&" use no argument and do not count; the 10000th conversion
  // fails before reading one.
  const Row rows[] = {
      {"9999 conversions", "%%%&" + rep("%s", kMax) + "ok", "%ok", false},
      {"10000 conversions", rep("%s", kMax + 1) + "ok", kErrTooMany + "%sok", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sink_.log.clear();
    testing::internal::CaptureStdout();
    krPrintWithArgs(row.format.c_str(), kEmpty, args);
    // Exceeding the allowance also writes a notice to standard output, even with a sink installed;
    // the accepted row must leave standard output empty.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              row.reported ? "KrPrint() Bad format at line 657\n" : "");
    EXPECT_EQ(sink_.log, logOf({row.line}));
  }
  // The allowance is per message.
  sink_.log.clear();
  // A single conversion after the failed message shows that the count starts again.
  KrPrint(0, "%d", &kSeven);
  EXPECT_EQ(sink_.log, logOf({"7"}));
}

// Unlike the other numeric conversions, "%p" does not read through the argument. The expected text
// comes from snprintf because the notation for pointers depends on the C library.
TEST_F(KrPrintTest, PointerPrintsTheAddressItself) {
  char expected[64];
  std::snprintf(expected, sizeof expected, "%p", static_cast<const void*>(&kSeven));
  KrPrint(0, "%p", &kSeven);
  EXPECT_EQ(sink_.log, logOf({expected}));
}

// ---------------------------------------------------------------------------
// Scratch buffer.

// Makes the next scratch allocation fail, leaving no buffer (capacity 0).
void dropScratch(RecordingSink& sink) {
  // The text is longer than both the current capacity and the default 60, so the conversion has to
  // allocate and meets the planned failure. A shorter text could fit the present buffer, and the
  // failure would then wait for a later allocation.
  const std::string text = rep("d", std::max(scratchCapacity(), 60) + 100);
  zek::failNextAllocations(1);
  KrPrint(0, "%s", text.c_str());
  ASSERT_EQ(scratchCapacity(), 0);
  sink.log.clear();
}

// Precision does not enlarge the buffer, so long precisions can run into its end. With a capacity
// of 60, "%.57f" of 1.0 gives 59 characters and fits, while "%.58f" gives 60, leaves no room for
// the NUL and fails.
TEST_F(KrPrintTest, ConversionMustFitScratchBuffer) {
  KrPrint(0, "%d", &kSeven);  // at least the default 60
  const int capacity = scratchCapacity();
  ASSERT_GE(capacity, 60);
  // "%.Pf" of 1.0 yields P + 2 characters, "%.Pd" of 1 yields P; the output
  // fits while it leaves room for the terminating NUL.
  struct Row {
    char type;
    int outputLength;
    bool fits;
  };
  const Row rows[] = {
      {'f', capacity - 1, true}, {'f', capacity, false}, {'f', capacity + 100, false},
      {'d', capacity - 1, true}, {'d', capacity, false}, {'d', capacity + 100, false},
  };
  const double one = 1.0;
  const int intOne = 1;
  for (const Row& row : rows) {
    // For 'f' the digit and the point before the zeros take two of the wanted characters; for 'd'
    // the precision is the whole length.
    const int precision = row.type == 'f' ? row.outputLength - 2 : row.outputLength;
    const std::string format = "%." + std::to_string(precision) + row.type;
    SCOPED_TRACE(format);
    sink_.log.clear();
    if (row.type == 'f')
      KrPrint(0, format.c_str(), &one);
    else
      KrPrint(0, format.c_str(), &intOne);
    const std::string output = row.type == 'f' ? "1." + rep("0", precision) : rep("0", precision - 1) + "1";
    EXPECT_EQ(sink_.joinedLines(), row.fits ? output : kErrCheck + format);
    // Neither a fit nor a failure may change the capacity, otherwise the lengths computed for the
    // following rows would no longer sit at the boundary.
    EXPECT_EQ(scratchCapacity(), capacity);
  }
}

TEST_F(KrPrintTest, WideTextLongerInUtf8ThanTheBufferFails) {
  // Must exceed the present capacity, or a large buffer left by earlier conversions could hold the
  // text. With 61 units the buffer grows to 123 bytes, but the text needs 183 and a NUL.
  const int units = std::max(scratchCapacity(), 60) + 1;
  // Three UTF-8 bytes per unit against a buffer sized for two.
  const std::u16string euros(static_cast<std::size_t>(units), u'\u20ac');
  KrPrint(0, "%ls", euros.c_str());
  EXPECT_EQ(sink_.log, logOf({kErrCheck + "%ls"}));
}

// The rows build on one another, so their order matters: each capacity is the larger of the
// previous one and the need of the row. "%100d" needs 100 + 20 = 120; "%5d" would need 25 and
// leaves 120 in place. The wide text then asks for 2 * 150 + 1 = 301.
TEST_F(KrPrintTest, ScratchGrowsToExactSizeAndNeverShrinks) {
  // Starting from capacity 0 makes the first allocation visible as exactly 60. The wrapper is
  // needed because a failed ASSERT inside the helper would not stop this test.
  ASSERT_NO_FATAL_FAILURE(dropScratch(sink_));
  const std::string text200 = rep("t", 200);
  const std::u16string wide150(150, u'w');
  struct Row {
    const char* format;
    const void* arg;
    int capacity;
  };
  const Row rows[] = {
      {"%d", &kSeven, 60},              // no width: 40 + 20
      {"%100d", &kSeven, 120},          // width + 20
      {"%5d", &kSeven, 120},            // never shrinks
      {"%s", text200.c_str(), 201},     // text length + 1
      {"%ls", wide150.c_str(), 301},    // twice the 16-bit length + 1
      {"%s", kAbc, 301},
      {"%512d", &kSeven, 532},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    KrPrint(0, row.format, row.arg);
    EXPECT_EQ(scratchCapacity(), row.capacity);
    // The log is not cleared between rows, so this looks for an error text in the output of all
    // rows so far.
    EXPECT_EQ(sink_.joinedLines().find("BAD"), std::string::npos);
  }
}

TEST_F(KrPrintTest, FailedAllocationFailsConversionAndIsRetriedLater) {
  const zek::AllocStats before = zek::allocStats();
  const std::string text = rep("s", std::max(scratchCapacity(), 60) + 100);
  zek::failNextAllocations(1);
  KrPrint(0, "%s!\\n%d", text.c_str(), &kSeven);
  EXPECT_EQ(zek::allocStats().failures, before.failures + 1);
  // A failed allocation is treated like any other conversion error: "!" and the later "%d" are
  // copied as text, and the line end still works.
  EXPECT_EQ(sink_.log, logOf({kErrCheck + "%s!", "%d"}));
  // The old buffer is gone as well, so even a short conversion now has to allocate.
  EXPECT_EQ(scratchCapacity(), 0);

  // Without a buffer the growth for the width fails the same way.
  sink_.log.clear();
  zek::failNextAllocations(1);
  KrPrint(0, "%d", &kSeven);
  EXPECT_EQ(sink_.log, logOf({kErrCheck + "%d"}));
  EXPECT_EQ(scratchCapacity(), 0);

  // A later message asks again.
  sink_.log.clear();
  // The failure is not remembered. The text of at least 160 characters now converts, and the
  // capacity is its length plus one for the NUL.
  KrPrint(0, "%s", text.c_str());
  EXPECT_EQ(sink_.joinedLines(), text);
  EXPECT_EQ(scratchCapacity(), static_cast<int>(text.size()) + 1);
}

}  // namespace
