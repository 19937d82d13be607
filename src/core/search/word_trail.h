// TWordTrail: the running words lately read around hits, in text order.
//
// The hits of a common word lie a few words apart, so the words after one
// hit are the words before the next. Recording a hit reads the text forward
// into the trail, and takes the words before the next hit from the trail
// instead of reading them back again; each running word is read once.
//
// The trail covers a stretch of the current text, [From, To), in which every
// word is known: each word it holds is a whole run of word characters (its
// extent and its pool id), and every other byte of the stretch is neither a
// word character nor a zero byte. To never lies inside a word. A word's
// class depends on how the reader classified the text, so the trail is good
// only for the reader it was read on, while that reader's classification
// stays the same (its class generation).
#pragma once

#include <array>
#include <cstdint>

#include "corpus/buf_stream.h"
#include "language/word_pool.h"

namespace korvane {

class TWordTrail {
 public:
  struct TWord {
    std::int32_t Start = 0;
    std::int32_t End = 0;
    TWordId Id = kNoWord;  // kNoWord until the word is looked up in the pool
  };

  // Forgets the stretch.
  void Clear() {
    valid_ = false;
    count_ = 0;
  }
  // Begins an empty stretch at offset at, which lies inside no word as
  // reader classifies the text now.
  void Begin(std::int32_t at, const TBufStream& reader) {
    valid_ = true;
    reader_ = &reader;
    generation_ = reader.ClassGeneration();
    from_ = to_ = at;
    head_ = count_ = 0;
  }
  // True when the trail holds a stretch read on reader as it classifies
  // the text now.
  bool Holds(const TBufStream& reader) const {
    return valid_ && reader_ == &reader && generation_ == reader.ClassGeneration();
  }
  std::int32_t From() const { return from_; }
  std::int32_t To() const { return to_; }

  // Adds a word that starts at or after To(); the bytes between To() and its
  // start are neither word characters nor zero bytes. The stretch then ends
  // at the word's end. The oldest word is dropped when the trail is full.
  TWord& Add(const TWord& word) {
    if (count_ == kCapacity) {
      from_ = words_[head_].End;
      head_ = (head_ + 1) & (kCapacity - 1);
      --count_;
    }
    TWord& added = words_[(head_ + count_) & (kCapacity - 1)];
    added = word;
    ++count_;
    to_ = word.End;
    return added;
  }
  // Carries the stretch on to at: the bytes from To() to at are neither
  // word characters nor zero bytes, and at lies inside no word.
  void ExtendTo(std::int32_t at) {
    if (at > to_) to_ = at;
  }

  // The words before offset at, nearest first, as reading back from at no
  // further than first finds them: at most n, into out (they stay in the
  // trail, so that an id found for one is kept). Returns how many, or -1
  // when the stretch cannot tell (at lies outside it or inside one of its
  // words, the stretch begins after first, or a word runs across first, so
  // that reading back would cut it).
  int WordsBefore(std::int32_t at, std::int32_t first, int n, TWord** out) {
    std::uint32_t i = 0;
    if (!LastWordBefore(at, i)) return -1;
    for (int k = 0; k < n; ++k, --i) {
      if (i == 0) return from_ <= first ? k : -1;
      TWord& word = Nth(i);
      if (word.End <= first) return k;
      if (word.Start < first) return -1;
      out[k] = &word;
    }
    return n;
  }

  // The words from offset at on, in text order: at most n, into out (they
  // stay in the trail).
  // Returns how many the stretch holds, or -1 when at lies outside it or
  // inside one of its words.
  int WordsAfter(std::int32_t at, int n, TWord** out) {
    std::uint32_t i = 0;
    if (!LastWordBefore(at, i)) return -1;
    int k = 0;
    for (++i; k < n && i <= count_; ++i) out[k++] = &Nth(i);
    return k;
  }

 private:
  // Enough for the words of a few hundred bytes on either side of a hit; a
  // power of two.
  static constexpr std::uint32_t kCapacity = 256;

  // The i-th word counted from the oldest, 1-based.
  TWord& Nth(std::uint32_t i) { return words_[(head_ + i - 1) & (kCapacity - 1)]; }
  // Sets i to the last word that starts before offset at (0 for none).
  // False when at lies outside the stretch or inside one of its words.
  bool LastWordBefore(std::int32_t at, std::uint32_t& i) {
    if (!valid_ || at < from_ || at > to_) return false;
    i = count_;
    while (i > 0 && Nth(i).Start >= at) --i;
    return i == 0 || Nth(i).End <= at;
  }

  std::array<TWord, kCapacity> words_{};
  std::uint32_t head_ = 0;   // the oldest word
  std::uint32_t count_ = 0;
  std::int32_t from_ = 0;
  std::int32_t to_ = 0;
  const TBufStream* reader_ = nullptr;
  std::uint32_t generation_ = 0;
  bool valid_ = false;
};

}  // namespace korvane
