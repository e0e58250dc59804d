#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "classbrowse/classtree.h"
#include "classbrowse/layout.h"

namespace classbrowse::testing {

// Small lists in the converter's input form with every shape of code of the
// layout: CN sections, chapters, headings, subheadings and CN codes (under a
// subheading and straight under a heading); PKWiU sections and codes of every
// level from 01 to 01.11.11.0, with and without a leading zero.
std::string SampleListText(Layout layout);
// That list converted into a list file.
std::string SampleListFile(Layout layout);

// A list of one section and chapter holding count codes whose descriptions
// all contain the word (CN layout).
std::string ManyMatchesListText(int count, std::string_view word);

// The node of the tree whose code text is code (0 when none).
Node FindCode(const ClassTree& tree, std::string_view code);

// Bytes laid right against an inaccessible page, so that a read past their
// end (or, with atEnd false, before their start) ends the process.
class GuardedBytes {
 public:
  GuardedBytes(std::string_view bytes, bool atEnd = true);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  std::string_view view() const { return {start_, size_}; }

 private:
  char* map_ = nullptr;
  std::size_t mapSize_ = 0;
  const char* start_ = nullptr;
  std::size_t size_ = 0;
};

// One round of a fuzz driver: reads the bytes as a list file of each layout
// and, when one is taken, walks every node, locates every code text and
// searches the descriptions. Any read outside the bytes is a fault.
int FuzzListFile(const unsigned char* data, std::size_t size);

}  // namespace classbrowse::testing
