#pragma once

#include <functional>
#include <optional>
#include <string>

// The network share a drive letter ("K:") reaches, when the drive is a mapped
// network drive.
using DriveShareResolver = std::function<std::optional<std::string>(char drive)>;

// A database folder given by its network name (\\server\share\rest) becomes
// the first mapped drive (A to Z) whose share equals \\server\share, compared
// without regard to case, followed by the rest; otherwise it stays as it is.
std::string MapNetworkFolder(const std::string& folder, const DriveShareResolver& resolver);
