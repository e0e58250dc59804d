#pragma once

#include <span>

struct StringTableEntry {
  unsigned id;
  const char* text;
};

// The designed entries the string table starts with.
std::span<const StringTableEntry> DesignedStrings();
