/*
 * Finds the valid names closest to a mistyped one and words them as a hint to append to an error
 * message. NameDistance scores a pair, NearestNames filters and ranks the candidates by that
 * score, and DidYouMean turns the result, with a short list of valid names, into text. Listed is
 * separate and only lays out a refusal's items.
 */
#include "zek_names.h"

#include <algorithm>

#include "zek_case.h"

namespace zek {

namespace {
bool sameCI(char a, char b) { return UpperAscii(a) == UpperAscii(b); }
bool startsCI(std::string_view s, std::string_view prefix) {
  // The length test must come first, as std::equal reads prefix.size() characters of s.
  return prefix.size() <= s.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), sameCI);
}
}  // namespace

int NameDistance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  // Three rows of the table: the one two back serves the swaps.
  std::vector<int> back(m + 1), prev(m + 1), cur(m + 1);
  // Row 0: making the first j characters of b from nothing takes j insertions.
  for (size_t j = 0; j <= m; ++j) prev[j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    cur[0] = static_cast<int>(i);
    for (size_t j = 1; j <= m; ++j) {
      const int cost = sameCI(a[i - 1], b[j - 1]) ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      // Two neighbours swapped cost 1 on top of the row two back. The i > 1 test also keeps `back`
      // unread until it holds row 0.
      if (i > 1 && j > 1 && sameCI(a[i - 1], b[j - 2]) && sameCI(a[i - 2], b[j - 1]))
        cur[j] = std::min(cur[j], back[j - 2] + 1);
    }
    // Rotates the rows without copying: the finished row ends in prev, and the oldest becomes cur,
    // to be overwritten.
    std::swap(back, prev);
    std::swap(prev, cur);
  }
  return prev[m];
}

std::vector<std::string> NearestNames(std::string_view given, const std::vector<std::string>& candidates,
                                      int most) {
  struct Near {
    int distance;
    size_t order;
  };
  std::vector<Near> near;
  for (size_t k = 0; k < candidates.size(); ++k) {
    const std::string& c = candidates[k];
    const int d = NameDistance(given, c);
    if (d == 0 && c.size() == given.size()) continue;  // the name itself, in other case
    // Integer division, then clamped: 3 letters allow 1 edit, 8 allow 2, 20 allow 3 rather than 5.
    const int allowed = std::clamp(static_cast<int>(std::max(given.size(), c.size()) / 4), 1, 3);
    // Rescues names cut short: "COMP" is 6 edits from "COMPONENTS", where only 2 are allowed.
    const bool cut = std::min(given.size(), c.size()) >= 3 && (startsCI(c, given) || startsCI(given, c));
    if (d <= allowed || cut) near.push_back({d, k});
  }
  std::stable_sort(near.begin(), near.end(), [](const Near& x, const Near& y) { return x.distance < y.distance; });
  std::vector<std::string> out;
  for (const Near& n : near) {
    if (static_cast<int>(out.size()) >= most) break;
    const std::string& c = candidates[n.order];
    // Spellings that differ only in case count once, the earliest candidate standing, and a repeat
    // uses up none of the `most` places.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& o) {
      return o.size() == c.size() && std::equal(o.begin(), o.end(), c.begin(), sameCI);
    });
    if (!seen) out.push_back(c);
  }
  return out;
}

std::string DidYouMean(std::string_view given, const std::vector<std::string>& candidates,
                       const std::string& what, int most, int listUpTo, bool quoted) {
  return DidYouMean(given, candidates, candidates, what, most, listUpTo, quoted);
}

std::string DidYouMean(std::string_view given, const std::vector<std::string>& nearAmong,
                       const std::vector<std::string>& listed, const std::string& what, int most,
                       int listUpTo, bool quoted) {
  const std::vector<std::string> near = NearestNames(given, nearAmong, most);
  const std::string mark = quoted ? "\"" : "";
  std::string list;
  // An empty or overlong list is left out altogether, not shortened.
  if (!listed.empty() && static_cast<int>(listed.size()) <= listUpTo) {
    list = what + ": ";
    for (size_t k = 0; k < listed.size(); ++k) list += (k ? ", " : "") + listed[k];
  }
  if (near.empty()) return list.empty() ? std::string() : "; " + list;
  std::string out = "; did you mean ";
  // Three near names read "A", "B" or "C"; two read "A" or "B".
  for (size_t k = 0; k < near.size(); ++k)
    out += std::string(k == 0 ? "" : k + 1 == near.size() ? " or " : ", ") + mark + near[k] + mark;
  out += "?";
  if (!list.empty()) out += " (" + list + ")";
  return out;
}

std::string Listed(const std::string& heading, const std::string& lines) {
  // One newline in all means a single item, which moves up beside the heading without its three
  // opening characters: "Refused:" and "\n  X" give "Refused: X".
  if (lines.rfind("\n  ", 0) == 0 && lines.find('\n', 1) == std::string::npos)
    return heading + " " + lines.substr(3);
  return heading + lines;
}

}  // namespace zek
