#include "boundary/krprint.h"

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "boundary/options_proxy.h"

namespace {

constexpr int kLineCapacity = 256;
constexpr int kMaxWidth = 512;
// Sizing only: a conversion without a written width still gets this much room.
constexpr int kDefaultWidth = 40;
// Room beyond the width for sign, prefix and digits that the width does not bound.
constexpr int kScratchSlack = 20;
constexpr int kAllowance = 9999;
// The two reports on standard output carry these fixed numbers.
constexpr int kTooManyReportLine = 657;
constexpr int kExceptionReportLine = 646;

constexpr char kErrWidthTooLarge[] = "BAD FORMATTING (width exceeds 512 characters)>>>";
constexpr char kErrWidthDigits[] = "BAD FORMATTING (width digits expected)>>>";
constexpr char kErrPrecisionDigits[] = "BAD FORMATTING (precision digits expected)>>>";
constexpr char kErrType[] = "BAD FORMATTING (unrecognized type specifier)>>>";
constexpr char kErrTooMany[] = "BAD FORMATTING (too many format specifiers)>>>";
constexpr char kErrCheckFormat[] = "BAD FORMATTING (check format string)>>>";
constexpr char kErrException[] = "Exception in KrPrint()";

// Process-wide: the open line survives from one message to the next (the
// continuation mark relies on it), and the scratch buffer only grows so that
// a message allocates nothing once the buffer is large enough.
char g_line[kLineCapacity + 1];
int g_lineLength = 0;
int g_pending = 0;
char* g_scratch = nullptr;
int g_scratchCapacity = 0;

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool isAsciiAlnum(char ch) {
  return isDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool isFlag(char ch) {
  return ch == '-' || ch == '+' || ch == '0' || ch == ' ' || ch == '#';
}

// Makes the scratch buffer hold at least `need` characters.  The old buffer
// goes before the new one is asked for; when the host refuses, the buffer is
// gone (null, capacity 0) and the next conversion asks again.
bool reserveScratch(std::size_t need) {
  if (need <= static_cast<std::size_t>(g_scratchCapacity)) return true;
  if (need > static_cast<std::size_t>(INT_MAX)) return false;  // capacity is an int
  delete[] g_scratch;
  g_scratch = new (std::nothrow) char[need];
  g_scratchCapacity = g_scratch != nullptr ? static_cast<int>(need) : 0;
  return g_scratch != nullptr;
}

enum class Length { None, Short, Long, Int64 };  // none, h, l or L, I64

// One parsed conversion ("%-8.2f" and the like).
struct Conversion {
  char flags[6] = {};  // each flag once, in the order first written
  int flagCount = 0;
  bool hasWidth = false;
  int width = 0;
  bool hasPrecision = false;
  long long precision = 0;  // saturates just above INT_MAX
  Length length = Length::None;
  char type = '\0';
  const char* end = nullptr;  // just after the type character

  bool leftAligned() const { return std::memchr(flags, '-', flagCount) != nullptr; }
  bool precisionTooLarge() const { return hasPrecision && precision > INT_MAX; }
};

// Parses the conversion opened by the percent sign at `percent`.  Returns
// null on success, else the error text for the line.
const char* parseConversion(const char* percent, Conversion& c) {
  const char* q = percent + 1;
  for (; isFlag(*q); ++q)
    if (std::memchr(c.flags, *q, c.flagCount) == nullptr) c.flags[c.flagCount++] = *q;
  if (isDigit(*q)) {
    c.hasWidth = true;
    int width = 0;
    for (; isDigit(*q); ++q)
      if (width <= kMaxWidth) width = width * 10 + (*q - '0');  // saturates, no overflow
    c.width = width;
    if (width > kMaxWidth) return kErrWidthTooLarge;
  }
  if (*q == '*') return kErrWidthDigits;
  if (*q == '.') {
    ++q;
    if (!isDigit(*q)) return kErrPrecisionDigits;
    c.hasPrecision = true;
    long long precision = 0;
    for (; isDigit(*q); ++q)
      if (precision <= INT_MAX) precision = precision * 10 + (*q - '0');
    c.precision = precision;
  }
  if (*q == 'h') {
    c.length = Length::Short;
    ++q;
  } else if (*q == 'l' || *q == 'L') {
    c.length = Length::Long;
    ++q;
  } else if (q[0] == 'I' && q[1] == '6' && q[2] == '4') {
    c.length = Length::Int64;
    q += 3;
  }
  // The terminating NUL is never a type: a format ending inside a
  // conversion is reported, not read past.
  if (*q == '\0' || std::strchr("cdiouxXfeEgGps&", *q) == nullptr) return kErrType;
  c.type = *q;
  c.end = q + 1;
  return nullptr;
}

// The length modifier matching the C type actually handed to snprintf.  The
// host's "l" means 32 bits, which is a plain int here; "h" stays because an
// int16 promoted to int is exactly what "%h." expects, and the value must be
// printed as a short (so "%hx" of -2 is "fffe").  Reals, 8-bit characters,
// 8-bit text and addresses take no modifier whatever was written.
const char* cModifier(const Conversion& c) {
  if (std::strchr("diouxX", c.type) == nullptr) return "";
  if (c.length == Length::Short) return "h";
  if (c.length == Length::Int64) return "ll";
  return "";
}

constexpr int kTextSize = 32;  // "%" + 5 flags + 3 width + ".2147483647" + "ll" + type

// Rebuilds the conversion text for snprintf.  False when the precision is
// beyond what snprintf accepts.
bool buildText(const Conversion& c, char (&text)[kTextSize]) {
  if (c.precisionTooLarge()) return false;
  char width[8] = "";
  char precision[16] = "";
  if (c.hasWidth) std::snprintf(width, sizeof width, "%d", c.width);
  if (c.hasPrecision) std::snprintf(precision, sizeof precision, ".%lld", c.precision);
  std::snprintf(text, sizeof text, "%%%.*s%s%s%s%c", c.flagCount, c.flags, width, precision,
                cModifier(c), c.type);
  return true;
}

// Decodes one character of 16-bit text (UTF-16); returns the units used, or
// 0 for a lone surrogate.
int decodeUtf16(const char16_t* t, std::size_t n, char32_t& cp) {
  char32_t u = t[0];
  if (u < 0xD800 || u > 0xDFFF) {
    cp = u;
    return 1;
  }
  if (u <= 0xDBFF && n > 1 && t[1] >= 0xDC00 && t[1] <= 0xDFFF) {
    cp = 0x10000 + ((u - 0xD800) << 10) + (t[1] - 0xDC00);
    return 2;
  }
  return 0;
}

int utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

char* putUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// 16-bit characters and text, written as UTF-8 into the scratch buffer.
// Done by hand rather than through "%ls": the C library's wide conversion
// depends on the process locale and would need a wchar_t copy of the text.
// Width, the "-" flag and (for text) the precision act as snprintf applies
// them to 8-bit text: the precision limits bytes and never splits a
// character, padding is with blanks.  Returns the full length like snprintf
// (-1 for a lone surrogate) and writes only when that length fits.
long long formatUtf16(const Conversion& c, const char16_t* t, std::size_t n, bool isText) {
  if (c.precisionTooLarge()) return -1;
  const long long limit = isText && c.hasPrecision ? c.precision : LLONG_MAX;
  long long bytes = 0;
  std::size_t units = 0;
  while (units < n) {
    char32_t cp = 0;
    int used = decodeUtf16(t + units, n - units, cp);
    if (used == 0) return -1;
    if (bytes + utf8Length(cp) > limit) break;
    bytes += utf8Length(cp);
    units += used;
  }
  const long long total = bytes < c.width ? c.width : bytes;
  if (total >= g_scratchCapacity) return total;
  const int pad = static_cast<int>(total - bytes);
  char* out = g_scratch;
  if (!c.leftAligned()) out = static_cast<char*>(std::memset(out, ' ', pad)) + pad;
  for (std::size_t i = 0; i < units;) {
    char32_t cp = 0;
    i += decodeUtf16(t + i, units - i, cp);
    out = putUtf8(out, cp);
  }
  if (c.leftAligned()) out = static_cast<char*>(std::memset(out, ' ', pad)) + pad;
  *out = '\0';
  return total;
}

std::size_t length16(const char16_t* t) {
  std::size_t n = 0;
  while (t[n] != 0) ++n;
  return n;
}

// snprintf into the scratch buffer, or -1 when the text could not be built.
template <typename T>
long long printScratch(const Conversion& c, T value) {
  char text[kTextSize];
  if (!buildText(c, text)) return -1;
  return std::snprintf(g_scratch, static_cast<std::size_t>(g_scratchCapacity), text, value);
}

// One message: the sink and the settings that every message starts afresh.
class Message {
 public:
  explicit Message(ZEKMessageSink* sink) : sink_(sink) {}
  ~Message() { va_end(args_); }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  va_list& args() { return args_; }
  int result() const { return result_; }

  void scan(const char* format);
  void finish(int status);

 private:
  void put(char ch);
  void putText(const char* text);
  void sendLine();
  void wrap();
  void emit(const char* text);
  const char* carryOut(const Conversion& c);
  bool formatValue(const Conversion& c);

  ZEKMessageSink* sink_;
  va_list args_;
  bool interpreting_ = true;
  int allowance_ = kAllowance;
  int result_ = 0;
};

void Message::emit(const char* text) {
  if (sink_ != nullptr) {
    sink_->WriteLine(text);
    return;
  }
  bool ok = std::fputs(text, stdout) >= 0;
  ok = std::fputc('\n', stdout) != EOF && ok;
  ok = std::fflush(stdout) == 0 && ok;  // lines must show up at once, also if the host dies
  result_ = ok ? 0 : -1;
}

void Message::sendLine() {
  g_line[g_lineLength] = '\0';
  emit(g_line);
  g_lineLength = 0;
  g_pending = 0;
}

// The line is full and one more character comes: break it at the last blank,
// else at the last other non-alphanumeric character, outside double quotes,
// so that words and quoted names stay whole.  Position 0 would send an empty
// line and gain nothing, so it is never used; without a candidate the line is
// cut hard at 256.
void Message::wrap() {
  int lastBlank = -1;
  int lastCandidate = -1;
  bool quoted = false;
  for (int i = 0; i < kLineCapacity; ++i) {
    const char ch = g_line[i];
    if (ch == '"') {
      quoted = !quoted;
    } else if (!quoted && !isAsciiAlnum(ch)) {
      lastCandidate = i;
      if (ch == ' ') lastBlank = i;
    }
  }
  const int breakAt = lastBlank > 0 ? lastBlank : lastCandidate > 0 ? lastCandidate : kLineCapacity;
  const char kept = g_line[breakAt];
  g_line[breakAt] = '\0';
  emit(g_line);
  g_line[breakAt] = kept;
  // The break character itself starts the next line.
  std::memmove(g_line, g_line + breakAt, static_cast<std::size_t>(kLineCapacity - breakAt));
  g_lineLength = kLineCapacity - breakAt;
}

void Message::put(char ch) {
  if (ch == '\n') {
    sendLine();
    return;
  }
  if (g_lineLength == kLineCapacity) wrap();
  g_line[g_lineLength++] = ch;
  g_pending = 1;
}

void Message::putText(const char* text) {
  for (; *text != '\0'; ++text) put(*text);
}

// Formats the next argument into the scratch buffer.  False when the
// conversion failed or its output would not fit.
bool Message::formatValue(const Conversion& c) {
  const void* arg = va_arg(args_, const void*);
  long long produced = -1;
  bool emptyIsFine = false;  // a NUL character or an empty text
  switch (c.type) {
    case 'e': case 'E': case 'f': case 'g': case 'G':
      produced = printScratch(c, *static_cast<const double*>(arg));
      break;
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
      if (c.length == Length::Short)
        produced = printScratch(c, static_cast<int>(*static_cast<const std::int16_t*>(arg)));
      else if (c.length == Length::Int64)
        produced = printScratch(c, static_cast<long long>(*static_cast<const std::int64_t*>(arg)));
      else
        produced = printScratch(c, static_cast<int>(*static_cast<const std::int32_t*>(arg)));
      break;
    case 'c':
      if (c.length == Length::Long) {
        const char16_t ch = *static_cast<const char16_t*>(arg);
        emptyIsFine = ch == 0;
        produced = formatUtf16(c, &ch, 1, false);
      } else {
        const unsigned char ch = *static_cast<const unsigned char*>(arg);
        emptyIsFine = ch == 0;
        produced = printScratch(c, static_cast<int>(ch));
      }
      break;
    case 's':
      if (c.length == Length::Long) {
        const auto* text = static_cast<const char16_t*>(arg);
        const std::size_t n = length16(text);
        // UTF-8 may need more than this; formatUtf16 then reports the overflow.
        if (!reserveScratch(2 * n + 1)) return false;
        emptyIsFine = n == 0;
        produced = formatUtf16(c, text, n, true);
      } else {
        const auto* text = static_cast<const char*>(arg);
        const std::size_t n = std::strlen(text);
        if (!reserveScratch(n + 1)) return false;
        emptyIsFine = n == 0;
        produced = printScratch(c, text);
      }
      break;
    case 'p':
      produced = printScratch(c, arg);
      break;
    default:
      return false;
  }
  if (produced <= 0) {
    if (!emptyIsFine) return false;
    g_scratch[0] = '\0';
    return true;
  }
  // Equal to the capacity leaves no room for the NUL: snprintf truncated.
  return produced < g_scratchCapacity;
}

// Carries out one parsed conversion.  Returns null on success, else the
// error text for the line.
const char* Message::carryOut(const Conversion& c) {
  if (!reserveScratch(static_cast<std::size_t>((c.hasWidth ? c.width : kDefaultWidth) + kScratchSlack)))
    return kErrCheckFormat;
  if (c.type == '&') {
    g_pending = 0;
    return nullptr;
  }
  if (allowance_ == 0) {
    std::printf("KrPrint() Bad format at line %d\n", kTooManyReportLine);
    std::fflush(stdout);
    return kErrTooMany;
  }
  --allowance_;
  bool ok = false;
  try {
    // Nothing here throws with the library's allocator; a host allocator
    // that does must not take the message (or the host) down.
    ok = formatValue(c);
  } catch (...) {
    std::printf("KrPrint() Exception caught at line %d\n", kExceptionReportLine);
    std::fflush(stdout);
    return kErrException;
  }
  if (!ok) return kErrCheckFormat;
  putText(g_scratch);
  return nullptr;
}

void Message::scan(const char* format) {
  const char* p = format;
  while (*p != '\0') {
    // Backslash-n ends the line even after an error, so the rest of a bad
    // message keeps its line structure.
    if (p[0] == '\\' && p[1] == 'n') {
      sendLine();
      p += 2;
      continue;
    }
    if (p[0] == '%' && interpreting_) {
      if (p[1] == '%') {
        put('%');
        p += 2;
        continue;
      }
      Conversion c;
      const char* error = parseConversion(p, c);
      if (error == nullptr) error = carryOut(c);
      if (error == nullptr) {
        p = c.end;
        continue;
      }
      // From here on everything is literal, beginning with this percent
      // sign, so the reader sees exactly which conversion failed.
      interpreting_ = false;
      putText(error);
      continue;
    }
    put(*p);
    ++p;
  }
}

void Message::finish(int status) {
  if (g_pending != 0) sendLine();
  if (sink_ != nullptr) result_ = sink_->EndMessage(status);
}

}  // namespace

int KrPrint(int status, const char* format, ...) {
  ZEKMessageSink* const sink = vandor::currentSink();  // once: the whole message goes there
  Message message(sink);
  va_list ap;
  va_start(ap, format);
  va_copy(message.args(), ap);
  va_end(ap);

  if (sink == nullptr && status < 0) std::fputs("Error: ", stdout);
  g_pending = 1;  // even an empty message sends its (empty) line
  message.scan(format != nullptr ? format : "");
  message.finish(status);
  return message.result();
}

namespace vandor::krprint_detail {

void resetForTests() {
  g_lineLength = 0;
  g_line[0] = '\0';
  g_pending = 0;
}

int scratchCapacity() { return g_scratchCapacity; }

}  // namespace vandor::krprint_detail
