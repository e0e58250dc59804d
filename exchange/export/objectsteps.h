#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/kdx/progress.h"

// What the exports of a firm and of an owner share: the writers registered
// for each step of the object, run in order, each step advancing the
// progress by its allotment whether a writer is registered or not.

namespace kdx {

template <class Run, std::size_t N>
class StepWriters {
 public:
  using Writer = std::function<void(Run&)>;

  void Add(std::size_t step, Writer write) { writers_[step].push_back(std::move(write)); }
  void Clear() {
    for (auto& w : writers_) w.clear();
  }
  // Steps from to to (not included).
  void RunSteps(Run& run, RunProgress& progress, const std::array<int, N>& allotment,
                std::size_t from, std::size_t to) const {
    for (std::size_t s = from; s < to; ++s) {
      const int start = progress.position();
      for (const Writer& write : writers_[s]) write(run);
      progress.AdvanceTo(start + allotment[s]);
    }
  }

 private:
  std::array<std::vector<Writer>, N> writers_;
};

// An object left out of the archive of all databases: its folder removed,
// its ID out of the exported list (the rights files filter by it).
void DropObjectFolder(const std::string& folder, std::vector<std::int32_t>& ids, std::int32_t id);

}  // namespace kdx
