// KrPrint, the library's one channel for messages.
//
// A message is formatted from a format text and arguments that are all given
// by address, assembled into lines of at most 256 characters and handed line
// by line to the host's message sink (standard output when there is none).
// The format language is a small subset of the usual conversions plus:
//   "\n" (backslash, n) or a line-end character: send the current line;
//   "%&": continuation mark, keeps the last line open for the next message.
// Argument types, by conversion (every argument is an address):
//   e E f g G (any length)         double
//   d i o u x X                    int32; "h" int16; "l"/"L" int32; "I64" int64
//   c / s                          8-bit character / text; "l"/"L" 16-bit
//   p                              the address itself
// Format errors never end a message: an error text goes into the line and
// the rest of the format is copied literally.
#pragma once

// Every value argument is given by address.  Result: with a sink, its answer
// to EndMessage; without one, 0 when the message's last line reached standard
// output without error.
int KrPrint(int status, const char* format, ...);

namespace vandor::krprint_detail {
// Empties the line buffer and clears the pending state; the scratch buffer
// stays.  For tests only: messages carry their open line over on purpose.
void resetForTests();
// Current capacity of the scratch buffer that holds one conversion's output.
int scratchCapacity();
}  // namespace vandor::krprint_detail
