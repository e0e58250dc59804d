#include "shell/web/upload.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "base/app/appcontext.h"
#include "base/hash/crc32.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "database/folder/databaseini.h"
#include "database/folder/stepprogress.h"
#include "platform/net/http.h"
#include "platform/win/codepage.h"
#include "platform/win/profile.h"
#include "shell/app/appstate.h"
#include "shell/users/rights.h"

namespace {

using platform::win::CodePage;

constexpr const char* kUploadSection = "upload";
constexpr const char* kBoundary = "-----------f29c701b717e424fcdd29514cc3aa7fc";
constexpr std::size_t kPiece = 1024;
constexpr unsigned kIdsNoPortalSettings = 65336;

struct Swap {
  unsigned char cp1250;
  unsigned char iso;
};

// Ą ą Ś ś Ź ź.
constexpr Swap kSwaps[] = {{0xA5, 0xA1}, {0xB9, 0xB1}, {0x8C, 0xA6},
                           {0x9C, 0xB6}, {0x8F, 0xAC}, {0x9F, 0xBC}};

std::string SwapBytes(std::string_view text, bool toIso) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    for (const Swap& s : kSwaps) {
      if (byte == (toIso ? s.cp1250 : s.iso)) {
        c = static_cast<char>(toIso ? s.iso : s.cp1250);
        break;
      }
    }
  }
  return out;
}

std::string PortalIniPath() { return GetDatabaseIniPath(GetDatabaseFolder()); }

std::string ReadUploadKey(const char* key) {
  return platform::win::GetPrivateProfileString(kUploadSection, key, "", PortalIniPath());
}

// A UTF-8 text as the portal reads it: Windows-1250 bytes turned into ISO-8859-2.
std::string PortalText(std::string_view utf8) {
  return Cp1250ToIso88592(platform::win::FromUtf8(utf8, CodePage::Windows1250));
}

// A name in a multipart header: quotes and line breaks would end the header,
// so they go as %22, %0D and %0A, as browsers send them.
std::string HeaderSafe(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The CRC-32 of the whole file; false when it cannot be read.
bool FileCrc(std::FILE* f, std::uint32_t& crc) {
  crc = 0;
  char buffer[kPiece];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    crc = UpdateCrc32(buffer, n, crc);
    if (n < sizeof buffer) return !std::ferror(f);
  }
}

// The answer as the portal's lines: each piece of at most 1023 bytes after a
// line feed, and a line feed at the end.
std::string AnswerText(const std::string& body) {
  std::string out;
  for (std::size_t at = 0; at < body.size(); at += 1023) {
    out += '\n';
    out += Iso88592ToCp1250(std::string_view(body).substr(at, 1023));
  }
  out += "\n";
  return platform::win::ToUtf8(out, CodePage::Windows1250);
}

}  // namespace

bool HasUploadRight(std::uint8_t kind, std::int32_t subjectId) {
  if (!IsLoginSecurityOn()) return true;
  return kind == 0 ? CheckUserRight(2, 7, subjectId) : CheckUserRight(3, 5, subjectId);
}

PortalSettings ReadPortalSettings() {
  PortalSettings s;
  s.server = ReadUploadKey("server");
  s.dir = ReadUploadKey("dir");
  s.key = ReadUploadKey("key");
  s.chunked =
      platform::win::GetPrivateProfileInt(kUploadSection, "chunked", 1, PortalIniPath()) != 0;
  return s;
}

bool IsValidHostAndPort(std::string_view server) {
  std::string_view host = server;
  std::string_view port;
  if (!server.empty() && server.front() == '[') {
    const std::size_t close = server.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : server.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    host = {};
    if (close + 1 < server.size()) {
      if (server[close + 1] != ':') return false;
      port = server.substr(close + 2);
      if (port.empty()) return false;
    }
  } else {
    const std::size_t colon = server.find(':');
    if (colon != std::string_view::npos) {
      host = server.substr(0, colon);
      port = server.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty()) return false;
    for (char c : host)
      if (!IsHostChar(c)) return false;
  }
  if (port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string NormalizePortalFolder(std::string folder) {
  if (folder.empty() || folder.front() != '/') folder.insert(folder.begin(), '/');
  if (folder.back() != '/') folder += '/';
  return folder;
}

PortalField CheckPortalSettings(PortalSettings& settings) {
  if (!IsValidHostAndPort(settings.server)) {
    MsgBox("Trzeba podać nazwę serwera");
    return PortalField::Server;
  }
  settings.dir = NormalizePortalFolder(settings.dir);
  bool hex = settings.key.size() == 8;
  for (char c : settings.key) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
  if (!hex) {
    MsgBox("Trzeba podać 8-znakowy klucz");
    return PortalField::Key;
  }
  for (char& c : settings.key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return PortalField::None;
}

bool WritePortalSettings(PortalSettings settings) {
  if (!RequireAdministrator() || CheckPortalSettings(settings) != PortalField::None) return false;
  const std::string ini = PortalIniPath();
  using platform::win::WritePrivateProfileString;
  const bool ok =
      WritePrivateProfileString(kUploadSection, "key", settings.key.c_str(), ini) &&
      WritePrivateProfileString(kUploadSection, "server", settings.server.c_str(), ini) &&
      WritePrivateProfileString(kUploadSection, "dir", settings.dir.c_str(), ini) &&
      WritePrivateProfileString(kUploadSection, "chunked", settings.chunked ? "1" : "0", ini) &&
      WritePrivateProfileString(kUploadSection, "secure", "1", ini);
  if (!ok) MsgBox("Nie udało się zapisać ustawień Witryny w pliku:\n" + ini);
  return ok;
}

std::string Cp1250ToIso88592(std::string_view text) { return SwapBytes(text, true); }

std::string Iso88592ToCp1250(std::string_view text) { return SwapBytes(text, false); }

std::string FormatHex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::string UploadSignature(std::string_view key, std::string_view nipIso,
                            std::string_view descrIso, std::uint32_t fileCrc) {
  const std::string text =
      std::string(key) + FormatHex8(UpdateCrc32(nipIso.data(), nipIso.size(), 0)) +
      FormatHex8(UpdateCrc32(descrIso.data(), descrIso.size(), 0)) + FormatHex8(fileCrc);
  return FormatHex8(UpdateCrc32(text.data(), text.size(), 0));
}

void ShowWinInetError(std::string_view step, unsigned long code, std::string_view text) {
  MsgBox(std::string(step) + " error #" + std::to_string(code) + ":\n" + std::string(text),
         MB_ICONEXCLAMATION);
}

UploadResult UploadDocument(const UploadJob& job) {
  if (job.path.empty()) {
    MsgBox("Trzeba wskazać plik do wysłania");
    return UploadResult::NoFile;
  }
  if (job.description.empty()) {
    MsgBox("Trzeba podać opis dokumentu");
    return UploadResult::NoDescription;
  }
  if (!HasUploadRight(job.kind, job.subjectId)) return UploadResult::Refused;
  const PortalSettings settings = ReadPortalSettings();
  if (!IsValidHostAndPort(settings.server) || settings.dir.empty() || settings.key.empty()) {
    MsgBoxId(kIdsNoPortalSettings, 0);
    return UploadResult::NoSettings;
  }
  File file(std::fopen(job.path.c_str(), "rb"));
  struct stat st {};
  if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    MsgBox("Nie udało się otworzyć pliku:\n" + job.path);
    return UploadResult::FileUnreadable;
  }
  const std::string nip = PortalText(job.nip);
  const std::string descr = PortalText(job.description);

  std::unique_ptr<StepProgress> progress = CreateStepProgress();
  progress->SetText("Podpisywanie dokumentu...");
  std::uint32_t crc = 0;
  if (!FileCrc(file.get(), crc) || std::fseek(file.get(), 0, SEEK_SET) != 0) {
    progress.reset();
    MsgBox("Nie udało się otworzyć pliku:\n" + job.path);
    return UploadResult::FileUnreadable;
  }
  const std::string signature = UploadSignature(settings.key, nip, descr, crc);
  const auto size = static_cast<std::int64_t>(st.st_size);

  platform::net::HttpRequest request;
  request.method = "POST";
  request.userAgent = "Fiskor";
  request.connectTimeoutMs = 15000;
  request.idleTimeoutMs = 60000;
  std::string head;
  std::string tail;
  const std::string base = "https://" + settings.server + settings.dir;
  if (settings.chunked) {
    request.url = base + "upload2.php?NIP=" + UrlEncode(nip, false) +
                  "&fname=" + UrlEncode(PortalText(job.name), false) +
                  "&ext=" + UrlEncode(PortalText(job.extension), false) +
                  "&descr=" + UrlEncode(descr, false) + "&sig=" + signature;
  } else {
    request.url = base + "upload1.php";
    request.headers.push_back(std::string("Content-Type: multipart/form-data; boundary=") +
                              kBoundary);
    const std::string delimiter = std::string("--") + kBoundary;
    const std::string fileName = platform::win::FromUtf8(
        HeaderSafe(job.name) + "." + HeaderSafe(job.extension), CodePage::Windows1250);
    head =
        delimiter + "\r\nContent-Disposition: form-data; name=\"doc\"; filename=\"" + fileName +
        "\"\r\nContent-Transfer-Encoding: binary\r\nContent-Type: application/octet-stream\r\n\r\n";
    tail = "\r\n" + delimiter + "\r\nContent-Disposition: form-data; name=\"NIP\"\r\n\r\n" + nip +
           "\r\n" + delimiter + "\r\nContent-Disposition: form-data; name=\"descr\"\r\n\r\n" +
           descr + "\r\n" + delimiter +
           "\r\nContent-Disposition: form-data; name=\"signature\"\r\n\r\n" + signature + "\r\n" +
           delimiter + "--\r\n";
  }

  progress->SetText("Łączenie z serwerem...");
  progress->SetText("Wysyłanie pliku (" + std::to_string(size) + " B)...");
  progress->SetRange(static_cast<int>((size + 1023) / 1024));
  progress->SetPos(0);
  // The body streams from the file between the form's head and tail.
  std::int64_t fileSent = 0;
  std::size_t headSent = 0;
  std::size_t tailSent = 0;
  int pieces = 0;
  request.bodySize =
      static_cast<std::int64_t>(head.size()) + size + static_cast<std::int64_t>(tail.size());
  request.bodySource = [&](char* buffer, std::size_t room) -> long {
    if (headSent < head.size()) {
      const std::size_t n = std::min(room, head.size() - headSent);
      std::copy_n(head.data() + headSent, n, buffer);
      headSent += n;
      return static_cast<long>(n);
    }
    if (fileSent < size) {
      const std::size_t want =
          std::min<std::size_t>({room, kPiece, static_cast<std::size_t>(size - fileSent)});
      const std::size_t n = std::fread(buffer, 1, want, file.get());
      if (n == 0) return -1;
      fileSent += static_cast<std::int64_t>(n);
      progress->SetPos(++pieces);
      return static_cast<long>(n);
    }
    const std::size_t n = std::min(room, tail.size() - tailSent);
    std::copy_n(tail.data() + tailSent, n, buffer);
    tailSent += n;
    return static_cast<long>(n);
  };
  const platform::net::HttpResponse response = platform::net::Perform(request);
  progress.reset();

  const char* sendStep = settings.chunked ? "End Request" : "HttpSendRequest";
  if (!response.Ok()) {
    const char* step = response.failure == platform::net::HttpFailure::Session   ? "Session"
                       : response.failure == platform::net::HttpFailure::Connect ? "Connection"
                                                                                 : sendStep;
    ShowWinInetError(step, static_cast<unsigned long>(response.code), response.errorText);
    return UploadResult::Failed;
  }
  const std::string answer = AnswerText(response.body);
  if (response.status < 200 || response.status > 299) {
    ShowWinInetError(sendStep, static_cast<unsigned long>(response.status), answer);
    return UploadResult::Failed;
  }
  MsgBoxCaption(answer, "Odpowiedź Witryny", MB_ICONINFORMATION);
  return UploadResult::Sent;
}
