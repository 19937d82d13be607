// The needles of an expression: short texts one of which every match must
// contain, so that a scan may leap over text that holds none of them.
//
// From the parsed tree it works out, node by node, the full set of texts a
// node matches while that set is small (case variants and alternatives
// multiply it), and otherwise the best set of literals that every match of
// the node contains: "captain" for captain; "hacker", "hacking", "cracker",
// "cracking" for (hack|crack)(er|ing); "ment" for [a-z]+ment. When no literal
// is known, or the bytes a match can begin with are rarer, the needles are
// those bytes (one needle of length one). The choice is made by the usual
// frequency of bytes in running text.
//
// A literal is a run of byte sets of the raw text (a letter and its case
// counterpart under ignore case). Literal positions never hold a space, a line
// break or the zero byte, so that a literal reads the same in a text and in a
// view of it where each run of line breaks is one space; only the first-byte
// needle may hold them, and then it holds the space and both line breaks.
#pragma once

#include <vector>

#include "search/regex/regex_parser.h"

namespace korvane {

// A literal: one byte set per position, at least one position.
using TRegexLiteral = std::vector<TByteSet>;

// The needles of tree, whose matches can begin with firstBytes. Empty when
// the tree has back-references or every byte may begin a match and no
// literal is known.
std::vector<TRegexLiteral> RegexNeedles(const TRegexTree& tree, const TByteSet& firstBytes);

// How often one of literals stands at a given place of running text, by the
// usual frequencies below (1 or more when one is empty).
double UsualShare(const std::vector<TRegexLiteral>& literals);

// The usual share of byte c in running text, in parts per ten thousand
// (rough figures of English prose; at least 1 for every byte).
int UsualByteFrequency(unsigned char c);

}  // namespace korvane
