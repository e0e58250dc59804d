#include "shell/app/xmlhtml.h"

#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "docgen/tempfiles.h"
#include "shell/app/apphelpers.h"

namespace {

// Parser options for documents from outside: no network, no entity
// substitution, no DTD, no error output (it would quote the input).
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

// The style sheet's text: at most 139999 bytes of the file; empty after a
// failure that was shown.
std::string ReadStyleSheet(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ShowFileException(FileError::FromErrno(errno, path));
    return {};
  }
  std::string text(139999, '\0');
  const std::size_t n = std::fread(text.data(), 1, text.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    ShowFileException(FileError::FromErrno(EIO, path));
    return {};
  }
  text.resize(n);
  return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The folder of the sheet being parsed, whose neighbours its imports may be.
std::filesystem::path& SheetFolder() {
  static std::filesystem::path folder;
  return folder;
}

xmlDocPtr ReadSheet(const char* text, int size, const char* url, xmlDictPtr dict, int options,
                    bool file) {
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (!parser) return nullptr;
  if (dict) {
    // The sheets of one style sheet share its dictionary.
    if (parser->dict) xmlDictFree(parser->dict);
    parser->dict = dict;
    xmlDictReference(dict);
  }
  const int parse = options | kParseOptions;
  xmlDocPtr doc = file ? xmlCtxtReadFile(parser, url, nullptr, parse)
                       : xmlCtxtReadMemory(parser, text, size, url, nullptr, parse);
  xmlFreeParserCtxt(parser);
  return doc;
}

// Imports and includes of a style sheet: a file beside it, by name. A sheet
// named by a network address is never fetched: the ministry's sheets import
// their shared templates from crd.gov.pl, which count as empty here, and
// the program's sheet importing the ministry's gives what they would. No
// other document is loaded.
xmlDocPtr LoadNeighbourSheet(const xmlChar* uri, xmlDictPtr dict, int options, void*,
                             xsltLoadType type) {
  if (type != XSLT_LOAD_STYLESHEET || !uri) return nullptr;
  const std::string address(reinterpret_cast<const char*>(uri));
  static constexpr char kEmpty[] =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>";
  xmlURIPtr parsed = xmlParseURI(address.c_str());
  if (!parsed) return nullptr;
  const bool remote = parsed->scheme && std::string_view(parsed->scheme) != "file";
  std::string path = parsed->path ? parsed->path : "";
  xmlFreeURI(parsed);
  if (remote)
    return ReadSheet(kEmpty, static_cast<int>(sizeof kEmpty - 1), address.c_str(), dict, options,
                     false);
  if (char* plain = xmlURIUnescapeString(path.c_str(), 0, nullptr)) {
    path = plain;
    xmlFree(plain);
  }
  const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
  if (file.parent_path() != SheetFolder() || !std::filesystem::is_regular_file(file))
    return nullptr;
  return ReadSheet(nullptr, 0, file.c_str(), dict, options, true);
}

// The transformation may read nothing beyond its two documents and write nothing.
xsltSecurityPrefsPtr LockedDownPrefs() {
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  for (const xsltSecurityOption option :
       {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
        XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
  return prefs;
}

}  // namespace

void ShowXmlAsHtml(const std::string& xml, const std::string& styleSheetName) {
  static constexpr const char* kFailed = "Nie udało się przekształcić XML do HTML";
  xmlDocPtr doc =
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "document.xml", nullptr, kParseOptions);
  if (!doc) {
    MsgBox(kFailed);
    return;
  }
  const std::string path = MakeProgramFilePath(styleSheetName, "xsl");
  const std::string sheetText = ReadStyleSheet(path);
  xmlDocPtr sheetDoc = sheetText.empty() ? nullptr
                                         : xmlReadMemory(sheetText.data(), static_cast<int>(sheetText.size()),
                                                         path.c_str(), nullptr, kParseOptions);
  SheetFolder() = std::filesystem::path(path).lexically_normal().parent_path();
  xsltSetLoaderFunc(LoadNeighbourSheet);
  xsltStylesheetPtr sheet = sheetDoc ? xsltParseStylesheetDoc(sheetDoc) : nullptr;
  xsltSetLoaderFunc(nullptr);
  if (!sheet) {
    if (sheetDoc) xmlFreeDoc(sheetDoc);
    xmlFreeDoc(doc);
    MsgBox("Nie udało się wczytać pliku " + path);
    return;
  }
  std::string html;
  xsltSecurityPrefsPtr prefs = LockedDownPrefs();
  xsltTransformContextPtr ctxt = xsltNewTransformContext(sheet, doc);
  bool ok = ctxt && xsltSetCtxtSecurityPrefs(prefs, ctxt) == 0;
  xmlDocPtr result = ok ? xsltApplyStylesheetUser(sheet, doc, nullptr, nullptr, nullptr, ctxt) : nullptr;
  ok = result && (!ctxt || ctxt->state == XSLT_STATE_OK);
  if (ok) {
    xmlChar* out = nullptr;
    int length = 0;
    ok = xsltSaveResultToString(&out, &length, result, sheet) == 0 && out;
    if (ok) html.assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    xmlFree(out);
  }
  if (result) xmlFreeDoc(result);
  if (ctxt) xsltFreeTransformContext(ctxt);
  xsltFreeSecurityPrefs(prefs);
  xsltFreeStylesheet(sheet);
  xmlFreeDoc(doc);
  if (!ok) {
    MsgBox(kFailed);
    return;
  }
  ReplaceAll(html, "UTF-16", "UTF-8");
  ReplaceAll(html, "\xC2\xA0\r\n\t\t", "&nbsp;");
  if (html.empty()) return;

  const std::string file = MakeTempFileName(styleSheetName, "html");
  std::ofstream out(file, std::ios::binary);
  out.write(html.data(), static_cast<std::streamsize>(html.size()));
  out.close();
  if (!out) {
    ShowFileException(FileError::FromErrno(errno ? errno : EIO, file));
    return;
  }
  AddFileToDelete(file);
  OpenUrl(file);
}
