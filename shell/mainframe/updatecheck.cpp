#include "shell/mainframe/updatecheck.h"

#include <cctype>
#include <utility>

#include "base/app/desktop.h"
#include "base/app/vendorserver.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/settings/profiles.h"
#include "base/text/outsidevalue.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelemref.h"
#include "platform/net/http.h"
#include "platform/win/shell.h"
#include "shell/app/online.h"
#include "shell/app/version.h"

namespace {

constexpr std::size_t kFeedLimit = 4095;
constexpr const char* kAboutNewest = " informacji o najnowszej wersji programu";

UpdateDialogHandler& DialogSlot() {
  static UpdateDialogHandler handler;
  return handler;
}

// A whole number of the feed; one that is not read leaves out untouched.
bool ReadFeedNumber(const std::string& text, int& out) {
  // The comparison takes each part as one byte.
  return static_cast<bool>(ReadOutsideInteger(text, out, 0, 255));
}

// The three version parts when the first three children are major, minor and
// revision in this order, each a number.
bool ReadVersion(const XmlElemRef& ver, int (&parts)[3]) {
  static const char* const kNames[] = {"major", "minor", "revision"};
  XmlElemRef child = ver.FirstChild();
  for (int i = 0; i < 3; ++i) {
    if (!child || child.GetName() != kNames[i] || !ReadFeedNumber(child.GetText(), parts[i])) return false;
    child = child.NextSibling();
  }
  return true;
}

std::string DownloadFeed(const std::string& address) {
  platform::net::HttpRequest request;
  request.url = address;
  request.userAgent = "Kalder";
  request.connectTimeoutMs = 7000;
  request.idleTimeoutMs = 7000;
  const platform::net::HttpResponse response = platform::net::Perform(request);
  if (!response.Ok() || response.status != 200) return {};
  return response.body.substr(0, kFeedLimit);
}

bool BeginsWithXmlDeclaration(const std::string& text) {
  static const char kDecl[] = "<?xml";
  if (text.size() < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])) != kDecl[i])
      return false;
  return true;
}

}  // namespace

bool UpdateFeed::IsComplete() const {
  return versionRead && !unreadValue && date != 0 && !setup.empty() && !details.empty() && !summary.empty();
}

bool UpdateFeed::IsNewerThanProgram() const {
  auto packed = [](int a, int b, int c) {
    return static_cast<unsigned>(static_cast<unsigned char>(a)) * 65536u +
           static_cast<unsigned>(static_cast<unsigned char>(b)) * 256u +
           static_cast<unsigned>(static_cast<unsigned char>(c));
  };
  return packed(major, minor, revision) > packed(kVersionMajor, kVersionMinor, kVersionRevision);
}

std::string UpdateFeed::VersionText() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

UpdateFeed ReadUpdateFeed(const XmlElemRef& root) {
  UpdateFeed feed;
  for (XmlElemRef child = root.FirstChild(); child; child = child.NextSibling()) {
    const std::string name = child.GetName();
    if (name == "ver") {
      int parts[3];
      if (ReadVersion(child, parts)) {
        feed.versionRead = true;
        feed.major = parts[0];
        feed.minor = parts[1];
        feed.revision = parts[2];
      } else if (!feed.versionRead) {
        break;
      }
    } else if (name == "date") {
      PackedDate date = 0;
      feed.date = ReadOutsideDate(child.GetText(), DateForm(), date) ? date : 0;
    } else if (name == "summary") {
      feed.summary = child.GetText();
    } else if (name == "warn") {
      feed.warning = child.GetText();
    } else if (name == "details") {
      feed.details = child.GetText();
    } else if (name == "setup") {
      feed.setup = child.GetText();
    } else if (name == "fix") {
      if (!feed.versionRead || feed.major != kVersionMajor || feed.minor != kVersionMinor) continue;
      const std::string from = child.GetAttribute("from");
      const std::string thru = child.GetAttribute("thru");
      int first = 0, last = feed.revision - 1;
      if ((!from.empty() && !ReadFeedNumber(from, first)) || (!thru.empty() && !ReadFeedNumber(thru, last))) {
        // A fix that cannot be placed makes the feed one that cannot be read.
        feed.unreadValue = true;
        continue;
      }
      if (first > kVersionRevision || kVersionRevision > last) continue;
      if (!feed.fixes.empty()) feed.fixes += "\r\n";
      feed.fixes += child.GetText();
    }
  }
  return feed;
}

UpdateDialogHandler SetUpdateDialogHandler(UpdateDialogHandler handler) {
  return std::exchange(DialogSlot(), std::move(handler));
}

std::string GetUpdateBaseAddress() {
  const std::string host = GetMachineIniString(kVendorHostSection, kVendorHostKey, "");
  if (host.empty()) return {};
  return "https://" + host + "/dev/vx/";
}

std::string UpdateHeadline(const UpdateOffer& offer) {
  if (offer.date != 0)
    return "Jest do pobrania nowsza wersja programu - " + offer.version + " z dnia " +
           FormatPackedDate(offer.date) + ", a w niej:";
  return "Jest do pobrania nowsza wersja programu - " + offer.version + ", a w niej:";
}

void SkipVersion(const std::string& version) { SetUserIniInt("Skip", version.c_str(), 1); }

bool IsVersionSkipped(const std::string& version) { return GetUserIniInt("Skip", version, 0) != 0; }

bool CheckForUpdates(bool manual) {
  if (manual && !IsMachineOnline()) return false;

  const std::string base = GetUpdateBaseAddress();
  std::string text;
  if (!base.empty()) text = DownloadFeed(base + "news.xml");
  if (text.empty() || !BeginsWithXmlDeclaration(text)) {
    if (manual) MsgBox(std::string("Nie udało się pobrać") + kAboutNewest);
    return false;
  }

  UpdateFeed feed;
  {
    WaitCursorScope wait;
    XmlDomDocument doc;
    if (!doc.LoadXml(text) || !doc.DocumentElement()) {
      if (manual) MsgBox(std::string("Brak") + kAboutNewest);
      return false;
    }
    feed = ReadUpdateFeed(XmlFromDomNode(doc.DocumentElement(), false));
  }
  if (!feed.IsComplete()) {
    if (manual) MsgBox(std::string("Nie można odczytać") + kAboutNewest);
    return false;
  }
  if (!feed.IsNewerThanProgram()) {
    if (manual) MsgBox("Nie ma nowszej wersji programu", MB_OK | MB_ICONINFORMATION);
    return false;
  }

  UpdateOffer offer;
  offer.version = feed.VersionText();
  if (!manual && IsVersionSkipped(offer.version)) return false;
  offer.manual = manual;
  offer.setupAddress = base + feed.setup;
  if (!feed.fixes.empty()) {
    offer.summary = feed.fixes;
  } else {
    offer.date = feed.date;
    offer.summary = feed.summary;
    offer.warning = feed.warning;
    offer.detailsAddress = base + feed.details;
  }
  if (!DialogSlot() || DialogSlot()(offer) != IDOK) return false;

  // The package goes to the desktop, whose package tool installs it; the
  // program runs nothing it downloaded. A failure is not reported.
  platform::win::OpenForUser(offer.setupAddress);
  return true;
}
