/*
 * Rows are serialised one after another into a memory buffer that spills to a temporary file, and
 * each list holds only packed references to where its rows lie. Appending, replacing and placing
 * all go through WriteRow, which hands out a row's final offset before its bytes reach the file.
 * Read turns a reference back into bytes, from the buffer or from the file through a read window.
 * Control sums are adjusted beside the references, not recomputed. A failed write sets failed_,
 * which nothing here resets, and from then on rows can be neither added nor read.
 */
#include "jpk/v7/v7rowstore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "jpk/common/jpktempfile.h"

namespace {

// Bytes kept in memory before they go to the file, and read from it at once.
constexpr std::size_t kFlushAt = 1 << 20;
constexpr std::size_t kWindow = 32 << 10;

// The file is made with mode 0600 before it is opened for reading and writing.
std::string MakeStoreFile() {
  JpkTempFile f;
  if (!f.Create("jpkv7rows", "bin")) return {};
  return f.Release();
}

}  // namespace

V7RowStore::V7RowStore() = default;

// Either guard can fail on its own: a store whose rows never left the buffer has no file, and one
// whose file was made but not opened has a path and no descriptor.
V7RowStore::~V7RowStore() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

template <class Row>
V7RowStore::Ref V7RowStore::WriteRow(const Row& row) {
  // The buffer's room made once, not doubled past what a flush needs.
  if (pending_.capacity() < kFlushAt) pending_.reserve(kFlushAt + (4 << 10));
  // Between calls flushed_ + pending_.size() equals end_, so the row starting at this buffer index
  // lies at offset end_ in the spool.
  const std::size_t at = pending_.size();
  const std::size_t size = AppendRow(row, pending_);
  // The size must fit in 24 bits (at most 16,777,215 bytes) and the offset in the other 40. Size 0
  // is refused because a Ref of 0 means no row. Cutting the buffer back keeps it in step with
  // end_, which has not moved yet.
  if (size == 0 || size >> kSizeBits || end_ >> (64 - kSizeBits)) {
    pending_.resize(at);
    failed_ = true;
    return {};
  }
  // A row of 300 bytes at offset 100 gives 100 << 24 | 300, from which offset() returns 100 and
  // size() 300.
  const Ref ref{static_cast<std::uint64_t>(end_) << kSizeBits | size};
  end_ += static_cast<std::int64_t>(size);
  // The result is not needed here: a failed flush sets failed_, which the callers test through
  // ok().
  if (pending_.size() >= kFlushAt) Flush();
  return ref;
}

bool V7RowStore::Flush() const {
  if (failed_) return false;
  if (pending_.empty()) return true;
  if (fd_ < 0) {
    path_ = MakeStoreFile();
    fd_ = path_.empty() ? -1 : ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
      failed_ = true;
      return false;
    }
  }
  std::size_t done = 0;
  // pwrite may take only part of the buffer, so the loop goes on from what was written. A signal
  // repeats the call, and a result of 0 counts as failure, or the loop might never end.
  while (done < pending_.size()) {
    const ssize_t n = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                               flushed_ + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Moved only after the whole buffer is written, because Read uses flushed_ to decide where a
  // row's bytes are.
  flushed_ += static_cast<std::int64_t>(pending_.size());
  pending_.clear();
  return true;
}

bool V7RowStore::Read(const Ref& ref, std::string& bytes, Window& w) const {
  if (failed_) return false;
  const std::int64_t offset = ref.offset();
  const std::uint32_t size = ref.size();
  // A flush writes the buffer whole, so a row is never split between file and buffer. With
  // flushed_ at 1,000 and a row at offset 1,300, its bytes start at index 300 of pending_.
  if (offset >= flushed_) {
    bytes.assign(pending_, static_cast<std::size_t>(offset - flushed_), size);
    return true;
  }
  const std::int64_t end = offset + size;
  // A window stays valid across later writes, since bytes already in the file are not overwritten.
  // The whole row must lie inside it; a row cut by its end is read again with the window starting
  // at that row.
  if (w.at < 0 || offset < w.at || end > w.at + static_cast<std::int64_t>(w.bytes.size())) {
    // Rows are mostly read near the order they were written: read on from here.
    w.bytes.resize(std::max<std::size_t>(kWindow, size));
    std::size_t got = 0;
    while (got < w.bytes.size()) {
      const ssize_t n = ::pread(fd_, w.bytes.data() + got, w.bytes.size() - got,
                                offset + static_cast<std::int64_t>(got));
      if (n < 0 && errno == EINTR) continue;
      // Reaching the end of the file is normal here, as a window may extend past the last flushed
      // row. Only getting less than the row itself is an error.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    w.bytes.resize(got);
    w.at = offset;
    if (got < size) {
      // The file lost what was written into it.
      w.at = -1;
      return false;
    }
  }
  bytes.assign(w.bytes, static_cast<std::size_t>(offset - w.at), size);
  return true;
}

bool V7RowStore::Walk(List list, const std::function<bool(std::string_view)>& fn) const {
  std::string bytes;
  for (const Ref& ref : rows_[list]) {
    // Only a failed read gives false. A walk stopped by fn still returns true, so callers must
    // record their own reason for stopping.
    if (!Read(ref, bytes, window_)) return false;
    if (!fn(bytes)) break;
  }
  return true;
}

void V7RowStore::ReservePlaces(List list, std::int64_t count) {
  if (count > 0) placed_[list].reserve(static_cast<std::size_t>(count));
}

bool V7RowStore::Place(List list, std::int64_t place, Ref ref, CAmount tax) {
  auto& placed = placed_[list];
  const auto at = static_cast<std::size_t>(place);
  // Places skipped so far become empty Refs: placing at 5 first makes six slots, 0 to 4 empty,
  // which AppendPlaced later closes up.
  if (at >= placed.size()) placed.resize(at + 1);
  placed[at] = ref;
  placedCtrl_[list] += tax;
  return ok();
}

bool V7RowStore::Place(List list, std::int64_t place, const SprzedazRow& row) {
  if (!ok() || place < 0) return false;
  return Place(list, place, WriteRow(row), row.ControlTax());
}

bool V7RowStore::Place(List list, std::int64_t place, const ZakupRow& row) {
  if (!ok() || place < 0) return false;
  return Place(list, place, WriteRow(row), row.Tax());
}

bool V7RowStore::AppendPlaced(List list) {
  if (!ok()) return false;
  auto& placed = placed_[list];
  // In their places' order, gaps closed: in the places' own room when the
  // list has no rows yet.
  const auto end = std::remove_if(placed.begin(), placed.end(), [](Ref r) { return r.bits == 0; });
  auto& rows = rows_[list];
  if (rows.empty()) {
    placed.erase(end, placed.end());
    rows.swap(placed);
  } else {
    rows.insert(rows.end(), placed.begin(), end);
  }
  // The sum is taken over before DropPlaced sets it to zero.
  ctrl_[list] += placedCtrl_[list];
  DropPlaced(list);
  return true;
}

void V7RowStore::DropPlaced(List list) {
  // Swapping with a temporary gives the memory back, which clear() would not do.
  std::vector<Ref>().swap(placed_[list]);
  placedCtrl_[list] = CAmount();
}

bool V7RowStore::Append(List list, const SprzedazRow& row) {
  if (!ok()) return false;
  rows_[list].push_back(WriteRow(row));
  ctrl_[list] += row.ControlTax();
  return ok();
}

bool V7RowStore::Append(List list, const ZakupRow& row) {
  if (!ok()) return false;
  rows_[list].push_back(WriteRow(row));
  ctrl_[list] += row.Tax();
  return ok();
}

bool V7RowStore::Replace(List list, std::int64_t pos, const SprzedazRow& row) {
  SprzedazRow old;
  // The old row is read first because its tax has to leave the control sum: replacing 23.00 by
  // 30.00 adds 7.00.
  if (!Get(list, pos, old)) return false;
  rows_[list][static_cast<std::size_t>(pos)] = WriteRow(row);
  ctrl_[list] += row.ControlTax() - old.ControlTax();
  return ok();
}

bool V7RowStore::Replace(List list, std::int64_t pos, const ZakupRow& row) {
  ZakupRow old;
  if (!Get(list, pos, old)) return false;
  rows_[list][static_cast<std::size_t>(pos)] = WriteRow(row);
  ctrl_[list] += row.Tax() - old.Tax();
  return ok();
}

bool V7RowStore::RemoveLast(List list) {
  if (!ok() || rows_[list].empty()) return false;
  const std::int64_t pos = Count(list) - 1;
  CAmount tax;
  // The bytes carry no use of their type here, so the list decides which kind of row to read them
  // as.
  if (list == kBooksSales || list == kFileSales) {
    SprzedazRow r;
    if (!Get(list, pos, r)) return false;
    tax = r.ControlTax();
  } else {
    ZakupRow r;
    if (!Get(list, pos, r)) return false;
    tax = r.Tax();
  }
  rows_[list].pop_back();
  ctrl_[list] -= tax;
  return true;
}

void V7RowStore::Clear(List list) {
  ctrl_[list] = CAmount();
  rows_[list].clear();
  DropPlaced(list);
}

bool V7RowStore::MoveList(List from, List to) {
  // The target is emptied even when the store has failed and the move is refused. Rows placed but
  // not yet appended in the source list stay there.
  Clear(to);
  if (!ok()) return false;
  rows_[to] = std::move(rows_[from]);
  rows_[from].clear();
  ctrl_[to] = ctrl_[from];
  ctrl_[from] = CAmount();
  return true;
}

bool V7RowStore::Get(List list, std::int64_t pos, SprzedazRow& row) const {
  row = SprzedazRow();
  if (pos < 0 || pos >= Count(list)) return false;
  std::string bytes;
  return Read(rows_[list][static_cast<std::size_t>(pos)], bytes, window_) &&
         DeserializeRow(bytes, row);
}

bool V7RowStore::Get(List list, std::int64_t pos, ZakupRow& row) const {
  row = ZakupRow();
  if (pos < 0 || pos >= Count(list)) return false;
  std::string bytes;
  return Read(rows_[list][static_cast<std::size_t>(pos)], bytes, window_) &&
         DeserializeRow(bytes, row);
}

bool V7RowStore::ForEachSales(List list,
                              const std::function<bool(const SprzedazRow&)>& fn) const {
  SprzedazRow row;
  bool bad = false;
  const bool ok = Walk(list, [&](std::string_view bytes) {
    // The assignment yields true and its negation false, so this both notes the bad row and stops
    // the walk, which Walk alone would report as success.
    if (!DeserializeRow(bytes, row)) return !(bad = true);
    return fn(row);
  });
  return ok && !bad;
}

bool V7RowStore::ForEachPurchases(List list,
                                  const std::function<bool(const ZakupRow&)>& fn) const {
  ZakupRow row;
  bool bad = false;
  const bool ok = Walk(list, [&](std::string_view bytes) {
    if (!DeserializeRow(bytes, row)) return !(bad = true);
    return fn(row);
  });
  return ok && !bad;
}

bool V7RowStore::SameRows(List a, List b) const {
  if (Count(a) != Count(b) || !ok()) return false;
  // Each list through a window of its own.
  std::string x, y;
  // The lists lie in different stretches of the file, and a shared window could be reloaded at
  // every switch between them. Rows are compared as serialised bytes.
  Window wa, wb;
  for (std::size_t i = 0; i < rows_[a].size(); ++i) {
    if (!Read(rows_[a][i], x, wa) || !Read(rows_[b][i], y, wb)) return false;
    if (x != y) return false;
  }
  return true;
}
