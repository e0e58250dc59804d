#include "shell/app/online.h"

#include <utility>

#include "base/app/vendorserver.h"

namespace {

OnlineQuery& OnlineSlot() {
  static OnlineQuery query;
  return query;
}

}  // namespace

OnlineQuery SetOnlineQuery(OnlineQuery query) {
  return std::exchange(OnlineSlot(), std::move(query));
}

bool IsMachineOnline() { return OnlineSlot() ? OnlineSlot()() : IsInternetConnected(); }
