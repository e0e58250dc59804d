#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"

class XmlElemRef;

// What the maker's update feed (news.xml) says about the newest release.
struct UpdateFeed {
  bool versionRead = false;
  int major = 0;
  int minor = 0;
  int revision = 0;
  PackedDate date = 0;
  std::string summary;
  std::string warning;
  std::string details;  // file name of the details page
  std::string setup;    // file name of the installation package
  std::string fixes;    // the fixes that concern the running version, CR LF between them
  bool unreadValue = false;  // a fix's "from" or "thru" that is no number

  // Version, date, setup, details and summary are all there, every value read.
  bool IsComplete() const;
  // Newer than the running program: major, minor and revision as one byte each.
  bool IsNewerThanProgram() const;
  // "%d.%d.%d"
  std::string VersionText() const;
};

// Reads the children of the feed's root element in document order.
UpdateFeed ReadUpdateFeed(const XmlElemRef& root);

// What the update dialog shows and offers.
struct UpdateOffer {
  std::string version;
  bool manual = false;
  std::string setupAddress;
  PackedDate date = 0;  // 0: no date in the headline and no details button
  std::string summary;  // or the fixes
  std::string warning;
  std::string detailsAddress;
};

// The dialog of a newer version; returns IDOK for "&Instaluj", anything else
// for not now. The UI installs it; without one nothing is offered.
using UpdateDialogHandler = std::function<int(const UpdateOffer& offer)>;
UpdateDialogHandler SetUpdateDialogHandler(UpdateDialogHandler handler);

// "https://<host>/dev/vx/" of the maker's update server (the host is the
// machine-wide setting of the maker's server); empty when no host is set.
std::string GetUpdateBaseAddress();

// The headline of the update dialog.
std::string UpdateHeadline(const UpdateOffer& offer);

// Remembers that the automatic check must not offer this version again
// (settings.ini [Skip] <version> = 1); true when the version is so marked.
void SkipVersion(const std::string& version);
bool IsVersionSkipped(const std::string& version);

// Asks the maker's server whether a newer version exists and offers it. A
// manual check reports every outcome; the automatic one is silent unless it
// finds a version not skipped. True only when the installation was started
// (the caller then ends the program).
bool CheckForUpdates(bool manual);
