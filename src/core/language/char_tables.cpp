// Derivation of the character type, word syntax and translate tables from
// the code page's classes and the search settings.
#include "language/char_tables.h"

namespace korvane {

ByteTable AdjustCharTypes(const ByteTable& codePageClasses, std::string_view nonWordChars) {
  // The order of steps matters. Punctuation is turned into a letter first, and only then are
  // delimiters marked, so a delimiter ends up as punctuation even when it carried the punctuation
  // bit.
  ByteTable types = codePageClasses;
  for (std::uint8_t& bits : types)
    if (bits & kCtPunct) bits = kCtLetter;
  // A delimiter also loses every other bit, so a space listed here no longer gets kSyntaxSpace.
  for (char c : nonWordChars) types[static_cast<unsigned char>(c)] = kCtPunct;
  return types;
}

ByteTable BuildWordSyntax(const ByteTable& charTypes) {
  ByteTable syntax{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t bits = charTypes[c];
    std::uint8_t s = 0;
    // kCtLetter sets both case bits, so caseless letters also count as word characters.
    if ((bits & (kCtDigit | kCtUpper | kCtLower)) || c == '_') s |= kSyntaxWord;
    if (bits & (kCtSpace | kCtBlank)) s |= kSyntaxSpace;
    if (bits & kCtDigit) s |= kSyntaxDigit;
    syntax[c] = s;
  }
  return syntax;
}

ByteTable BuildTranslateTable(const ByteTable& charTypes, const ByteTable& lower,
                              const ByteTable& upper, const ConcordConfig& config) {
  ByteTable translate{};
  // Every byte starts as itself, and the case and group steps then overwrite entries.
  for (int c = 0; c < 256; ++c) translate[c] = static_cast<std::uint8_t>(c);
  if (config.IgnoreCase)
    for (int c = 0; c < 256; ++c)
      if (charTypes[c] & kCtUpper) translate[c] = lower[c];
  if (!config.UseSkipEqualChars) return translate;

  // Groups are applied in order, so a byte in several groups keeps the last group's mapping.
  for (const CharSet& group : config.EqualCharSets) {
    int lowest = -1;
    for (int c = 0; c < 256 && lowest < 0; ++c)
      if (group.test(c)) lowest = c;
    // An empty group maps nothing.
    if (lowest < 0) continue;
    std::uint8_t representative =
        config.IgnoreCase ? lower[lowest] : static_cast<std::uint8_t>(lowest);
    for (int c = 0; c < 256; ++c) {
      if (!group.test(c)) continue;
      translate[c] = representative;
      if (!config.IgnoreCase) continue;
      // A byte without a case counterpart (0) must not take the mapping.
      unsigned char counterpart = CaseCounterpart(charTypes, lower, upper, static_cast<unsigned char>(c));
      // Under IgnoreCase the counterpart of a member, even one outside the group, also maps to the
      // representative, so case folding cannot split the group.
      if (counterpart != 0) translate[counterpart] = representative;
    }
  }
  return translate;
}

}  // namespace korvane
