#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/fuzz/entries.h"

// The fuzz entries of the archiver's readers of outside data, each of the
// LLVMFuzzerTestOneInput shape: the archive's label and a cut restore's
// journal, a file of the shared database folder that any account of the
// group may write. backup_fuzz runs them as kdx_fuzz runs the others.

namespace backup::fuzz {

// The input as the label's comment, as its 160 bytes and as an archive
// whose label is read: what is read writes back into a label that reads the
// same.
int FuzzArchiveLabel(const std::uint8_t* data, std::size_t size);
// The input as the journal of a restore cut off in a database folder beside
// a folder of the account's own (a link to it put into the database
// folder), undone as the archiver's start undoes it: nothing outside the
// database folder changes, and a journal refused as damaged moved nothing.
int FuzzRestoreJournal(const std::uint8_t* data, std::size_t size);

const std::vector<kdx::fuzz::NamedEntry>& ArchiverFuzzEntries();

}  // namespace backup::fuzz
