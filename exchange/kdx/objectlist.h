#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/kdx/label.h"

// The firms or owners a transfer archive holds, as the import dialog lists
// them: the list table (frm.tsv; wsl25.tsv, before version 25 wsl.tsv) read
// from the archive's entry in memory, each line with its NIP digits as the key
// and its shown name.

namespace kdx {

struct ArchiveObject {
  std::string key;   // the NIP's digits, at most 14
  std::string name;  // UTF-8; an owner's surname and first names with a TAB between
  std::string line;  // the whole line as the archive holds it (no line end)
};

enum class ObjectListStatus { Ok, Missing, Unreadable };

// kind: kOneFirm or kOneOwner. Reads at most maxBytes of the entry (a larger
// one is unreadable).
ObjectListStatus ReadArchiveObjects(const std::string& archivePath, int kind, std::uint16_t version,
                                    std::vector<ArchiveObject>& objects,
                                    std::uint64_t maxBytes = 256u << 20);

// The list's order: the keys as texts, then the names byte by byte over the
// shorter length, then the shorter name first.
bool ArchiveObjectBefore(const ArchiveObject& a, const ArchiveObject& b);

// The position a preset NIP selects in a sorted list: the first entry of that
// key, else the first entry; -1 for an empty list.
int PresetSelection(const std::vector<ArchiveObject>& objects, const std::string& presetDigits);

// The refusals of an archive's label in the dialog of one kind: the designed
// texts, empty when the label is acceptable.
std::string LabelRefusal(const TransferLabel& label, int kind);

}  // namespace kdx
