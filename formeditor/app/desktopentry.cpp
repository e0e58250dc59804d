#include "formeditor/app/desktopentry.h"

#include <filesystem>

#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace fs = std::filesystem;

namespace {

bool WriteWhenMissing(const fs::path& path, const std::string& content) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) return true;
  fs::create_directories(path.parent_path(), ec);
  return platform::win::WriteFileReplacing(path.string(), content);
}

// A desktop entry's Exec line takes the path quoted: '"', '`', '$' and '\'
// escaped with a backslash, which the file's own string escape doubles again.
std::string QuotedForExec(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$') out += "\\\\";
    if (c == '\\') out += "\\\\\\";
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool RegisterFormFileType(const std::string& programPath) {
  const fs::path data = platform::win::CommonDocumentsDir();
  const std::string mime = std::string(
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                               "  <mime-type type=\"") +
                           kFormMimeType +
                           "\">\n"
                           "    <comment>Plik formularza</comment>\n"
                           "    <glob pattern=\"*.frm\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n";
  const std::string entry = std::string(
                                "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Edytor formularzy\n"
                                "Exec=") +
                            QuotedForExec(programPath) +
                            " %f\n"
                            "MimeType=" +
                            kFormMimeType +
                            ";\n"
                            "NoDisplay=true\n"
                            "Terminal=false\n";
  const bool mimeOk = WriteWhenMissing(data / "mime" / "packages" / "kalder-formularz.xml", mime);
  const bool entryOk = WriteWhenMissing(data / "applications" / "dravel.desktop", entry);
  return mimeOk && entryOk;
}
