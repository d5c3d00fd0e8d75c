// Names a user mistyped, answered with the valid ones: the nearest by edit
// distance (case ignored), nearest first, and where the list is short the
// whole of it.  Set-up code only: it allocates freely.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zek {

// The optimal-string-alignment distance of `a` and `b`, case ignored: the
// insertions, deletions, substitutions and swaps of two neighbours that
// make one the other ("METANOL" is 1 from "METHANOL", "MEHTANOL" 1 too).
int NameDistance(std::string_view a, std::string_view b);

// The candidates near `given`, nearest first (ties in the candidates'
// order), at most `most`; each once.  Near: a distance of at most a
// quarter of the longer name (at least 1, at most 3), or one name the
// start of the other, at least 3 characters long (a member cut short).
std::vector<std::string> NearestNames(std::string_view given, const std::vector<std::string>& candidates,
                                      int most = 3);

// What a refusal of `given` adds: "; did you mean \"A\" or \"B\"?", then,
// where there are at most `listUpTo` candidates, " (<what>: A, B, C)";
// with no near name and a short list, "; <what>: A, B, C"; else empty.
// `quoted` false: the names shown as they are (array elements, X("A")).
std::string DidYouMean(std::string_view given, const std::vector<std::string>& candidates,
                       const std::string& what, int most = 3, int listUpTo = 30, bool quoted = true);
// The same with the near names sought among `nearAmong` (names and their
// aliases) and `listed` the list shown.
std::string DidYouMean(std::string_view given, const std::vector<std::string>& nearAmong,
                       const std::vector<std::string>& listed, const std::string& what, int most = 3,
                       int listUpTo = 30, bool quoted = true);

// A refusal of several items, `lines` each opened by "\n  ": after
// `heading` ("...:"), one item on the heading's own line, so that the
// first line names the cause; several a line each.
std::string Listed(const std::string& heading, const std::string& lines);

}  // namespace zek
