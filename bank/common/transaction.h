#pragma once

#include <type_traits>
#include <utility>

#include "database/pool/dbpool.h"

// Runs work as one transaction of the application's engine (which covers every
// database the program opened): committed when work returns, rolled back when
// it throws, the exception passed on.
template <class Work>
auto RunInTransaction(Work&& work) -> decltype(work()) {
  platform::dao::CdbDBEngine& engine = GetDbEngine();
  engine.BeginTrans();
  try {
    if constexpr (std::is_void_v<decltype(work())>) {
      std::forward<Work>(work)();
      engine.CommitTrans();
    } else {
      auto result = std::forward<Work>(work)();
      engine.CommitTrans();
      return result;
    }
  } catch (...) {
    engine.Rollback();
    throw;
  }
}
