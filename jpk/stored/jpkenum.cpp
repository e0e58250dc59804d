#include "jpk/stored/jpkenum.h"

#include <cerrno>
#include <cstdio>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "docgen/zip/zipfile.h"
#include "edeclarations/register/edekregister.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/send/jpkmenu.h"
#include "jpk/send/saveandsend.h"
#include "jpk/stored/jpkviewers.h"
#include "platform/crypto/stream.h"
#include "shell/app/apphelpers.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file name of an attachment: up to its first dot, the whole name when
// it has none or begins with one.
std::string FileNameOf(const std::string& name) {
  const std::size_t dot = name.find('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool WriteBytes(const std::string& path, const platform::crypto::Bytes& bytes) {
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  return std::fclose(fp) == 0 && ok;
}

}  // namespace

namespace JPK {

Enum::Enum(platform::dao::CdbDatabase db, std::int32_t rowId) : db_(std::move(db)), rowId_(rowId) {}

Enum::~Enum() { ReleaseKey(); }

bool Enum::LoadKey(CdbRecordset& registerRow) {
  try {
    const Variant k = registerRow.GetField("k");
    const Variant iv = registerRow.GetField("iv");
    // Rows written now keep no key; an older row's key must be whole.
    if (!(k.IsNull() && iv.IsNull())) {
      if (k.vt() != platform::dao::VT_BINARY || k.bytes().size() != 32 ||
          iv.vt() != platform::dao::VT_BINARY || iv.bytes().size() != 16) {
        MsgBox("Nie można odczytać parametrów szyfru");
        return false;
      }
      key_ = k.bytes();
      iv_ = iv.bytes();
      keyed_ = true;
    }
    attachments_ = JpkOpenForReading(db_, EdekAttachmentTableName(), "PrimaryKey");
    open_ = true;
    attachments_.Seek(">=", {Variant(rowId_)});
    more_ = !attachments_.GetNoMatch();
    return true;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void Enum::ReleaseKey() {
  if (open_) {
    try {
      attachments_.Close();
    } catch (const CdbException&) {
    }
  }
  open_ = false;
  more_ = false;
  std::fill(key_.begin(), key_.end(), 0);
  key_.clear();
  iv_.clear();
  keyed_ = false;
}

bool Enum::NextAttachment(std::string& name, Variant& blob) {
  // Each file is kept twice; which copy is read depends on the row.
  const std::string_view wanted = keyed_ ? ".aes" : ".zip";
  while (more_) {
    more_ = false;
    std::int32_t edekId = 0;
    ReadFieldAsLong(attachments_, "edek_id", &edekId);
    if (edekId != rowId_) return false;
    ReadFieldString(attachments_, "name", &name);
    blob = attachments_.GetField("blob");
    attachments_.MoveNext();
    more_ = !attachments_.GetEOF();
    if (EndsWith(name, wanted)) return true;
  }
  return false;
}

bool Enum::ExtractStoredFile(std::string& path, std::string& fileName, PackedDate firstDay,
                             PackedDate lastDay) {
  path.clear();
  std::string name;
  Variant blob;
  try {
    if (!NextAttachment(name, blob)) return false;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  fileName = FileNameOf(name);
  if (blob.vt() != platform::dao::VT_BINARY) {
    MsgBox("Nie udało się odczytać pliku " + fileName, MB_OK | MB_ICONWARNING);
    return true;
  }
  const std::string number = std::to_string(++extracted_);
  const std::string zipPath = folder_.NewFile(number + ".zip");
  if (keyed_) {
    platform::crypto::AesCbcStream cipher;
    platform::crypto::Bytes plain;
    if (!cipher.Start(false, key_, iv_) ||
        !cipher.Update(blob.bytes().data(), blob.bytes().size(), plain) || !cipher.Final(plain)) {
      MsgBox("Nie udało się odszyfrować pliku " + fileName, MB_OK | MB_ICONWARNING);
      return true;
    }
    if (zipPath.empty() || !WriteBytes(zipPath, plain)) {
      ShowFileException(FileError::FromErrno(errno, zipPath));
      return true;
    }
  } else if (zipPath.empty() || !WriteBytes(zipPath, blob.bytes())) {
    ShowFileException(FileError::FromErrno(errno, zipPath));
    return true;
  }

  std::string target;
  if (firstDay != 0) {
    const std::optional<std::string> chosen = ChooseJpkSavePath(
        fileName + "od" + FormatJpkDate(firstDay) + "do" + FormatJpkDate(lastDay),
        "JPK (*.xml)|*.xml||");
    if (!chosen) return true;
    target = *chosen;
  } else {
    target = folder_.NewFile(number + ".xml");
  }
  if (!target.empty() && UnzipAll(zipPath, target))
    path = target;
  else
    MsgBox("Nie udało się rozpakować pliku " + fileName, MB_OK | MB_ICONWARNING);
  std::remove(zipPath.c_str());
  return true;
}

bool Enum::Load(XmlElemRef& out, std::string& fileName) {
  out = XmlElemRef();
  if (!last_.path.empty()) std::remove(last_.path.c_str());
  last_ = {};
  std::string path;
  if (!ExtractStoredFile(path, fileName, 0, 0)) return false;
  if (path.empty()) return true;
  XmlDomDocument doc;
  if (doc.Load(path)) out = XmlFromDomNode(doc.DocumentElement(), true);
  if (!out) MsgBox("Nie udało się wczytać pliku " + fileName, MB_OK | MB_ICONWARNING);
  last_.prefix = fileName;
  last_.path = path;
  return true;
}

}  // namespace JPK

bool PseudoEnum::Load(XmlElemRef& out, std::string& fileName) {
  out = XmlElemRef();
  fileName.clear();
  last_ = {};
  if (calls_++ > 0 || files_.empty()) return false;
  const JpkFile& file = files_.front();
  last_ = file;
  if (file.IsFile()) {
    XmlDomDocument doc;
    if (doc.Load(file.path)) out = XmlFromDomNode(doc.DocumentElement(), true);
  } else {
    out = ParseXml(file.text, "JPK", true);
  }
  if (!out) MsgBox("Nie udało się wczytać pliku " + file.prefix, MB_OK | MB_ICONWARNING);
  return true;
}

std::string StoredJpkTitle(const std::string& symbol, PackedDate firstDay, PackedDate lastDay) {
  return symbol + " za " + FormatPeriod(firstDay, lastDay);
}

void OpenStoredJpk(std::int32_t firmId, std::int32_t rowId, const std::string& symbol,
                   PackedDate firstDay, PackedDate lastDay, platform::dao::CdbDatabase db,
                   CdbRecordset& registerRow) {
  JPK::Enum source(db, rowId);
  if (!source.LoadKey(registerRow)) return;
  JpkViewerCall call;
  call.firmId = firmId;
  call.firstDay = firstDay;
  call.lastDay = lastDay;
  call.source = &source;
  call.title = StoredJpkTitle(symbol, firstDay, lastDay);
  call.offerCheck = true;
  if (symbol == "JPK_FA") {
    try {
      ReadFieldString(registerRow, "US", &call.series);
    } catch (const CdbException& e) {
      ShowDaoError(e);
      return;
    }
  }
  OpenJpkViewer(symbol, call);
}

void OpenJpkViewer(const std::string& symbol, JpkViewerCall& call) {
  if (symbol == "JPK_VAT")
    ShowJpkVatReport(call);
  else if (symbol == "JPK_FA")
    ViewStoredJpkFa(call);
  else if (symbol == "JPK_PKPIR")
    ViewStoredJpkPkpir(call);
  else if (symbol == "JPK_EWP")
    ViewStoredJpkEwp(call);
  else
    MsgBox("Nieznany rodzaj JPK");
}

bool ReadJpkUploadParts(platform::dao::CdbDatabase& db, std::int32_t rowId,
                        std::vector<FilePart>& parts) {
  parts.clear();
  try {
    CdbRecordset rs = JpkOpenForReading(db, EdekAttachmentTableName(), "PrimaryKey");
    rs.Seek(">=", {Variant(rowId)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int32_t edekId = 0;
      ReadFieldAsLong(rs, "edek_id", &edekId);
      if (edekId != rowId) break;
      FilePart part;
      ReadFieldString(rs, "name", &part.name);
      if (!EndsWith(part.name, ".aes")) continue;
      const Variant& blob = rs.FieldValue("blob");
      if (blob.vt() != platform::dao::VT_BINARY) {
        MsgBox("Nie udało się odczytać pliku " + part.name, MB_OK | MB_ICONWARNING);
        parts.clear();
        return false;
      }
      part.data = blob.bytes();
      parts.push_back(std::move(part));
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
    parts.clear();
    return false;
  }
  if (parts.empty()) {
    MsgBox("Nie znaleziono zaszyfrowanych plików tego JPK", MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}
