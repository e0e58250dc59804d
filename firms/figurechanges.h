#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// An income source's monthly figures changed: a firm's books (a document
// saved, edited or deleted) or a separate source's figures. Told after the
// change is committed, so that whoever keeps figures computed from them (the
// owners' stored advances and lump sums, above this folder) names what is
// now to be computed again. The months are month indexes (year * 12 + month
// - 1), in any order.
using SourceFiguresListener =
    std::function<void(bool isFirm, std::int32_t sourceId, const std::vector<std::uint16_t>& months)>;

// Installs the listener (an empty one removes it); returns the previous one.
SourceFiguresListener SetSourceFiguresListener(SourceFiguresListener listener);
// Tells the listener installed, when there is one and months is not empty.
void TellSourceFiguresChanged(bool isFirm, std::int32_t sourceId, const std::vector<std::uint16_t>& months);
