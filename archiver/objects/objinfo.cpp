#include "archiver/objects/objinfo.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "platform/dao/dao.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"

namespace backup {

namespace {

using platform::win::CodePage;

// The alias a firm keeps in its block (flag 0x40 at 787, text at 1062), or
// the CODE column.
std::string FirmAlias(const std::string& databaseFolder, std::int32_t id, const std::string& code) {
  std::ifstream in(platform::win::JoinPath(FirmFolderIn(databaseFolder, id), "BUSIDATA"), std::ios::binary);
  char block[2048];
  if (!in || !in.read(block, sizeof block)) return code;
  std::uint32_t flags = 0;
  for (int i = 0; i < 4; ++i)
    flags |= static_cast<std::uint32_t>(static_cast<unsigned char>(block[firmblock::kFlags + i])) << (8 * i);
  if (!(flags & firmflag::kAliasInBlock)) return code;
  const char* text = block + firmblock::kAlias;
  return platform::win::ToUtf8(std::string_view(text, strnlen(text, sizeof block - firmblock::kAlias)),
                               CodePage::Windows1250);
}

std::string Text(platform::dao::CdbRecordset& rs, const char* name) {
  std::string out;
  ReadFieldString(rs, name, &out);
  return out;
}

}  // namespace

std::string CutToField(const std::string& utf8, std::size_t width) {
  std::string bytes = platform::win::FromUtf8(utf8, CodePage::Windows1250);
  if (bytes.size() > width - 1) bytes.resize(width - 1);
  return platform::win::ToUtf8(bytes, CodePage::Windows1250);
}

void ObjInfo::Set(std::int32_t id, const std::string& a, const std::string& n, const std::string& p) {
  folder = std::to_string(id);
  alias = CutToField(a, 31);
  name = CutToField(n, 61);
  nip = CutToField(p, 16);
}

std::int32_t ObjInfo::Id() const { return static_cast<std::int32_t>(std::strtol(folder.c_str(), nullptr, 10)); }

std::vector<ObjInfo> LoadObjects(int kind, const std::string& databaseFolder) {
  std::vector<ObjInfo> out;
  try {
    platform::dao::CdbDatabase db =
        GetDbEngine().OpenDatabase(platform::win::JoinPath(databaseFolder, "MAIN.MDB"), false, true);
    platform::dao::CdbRecordset rs =
        db.OpenRecordset(kind == 1 ? "Firma" : "Wsl", platform::dao::dbOpenTable, platform::dao::dbReadOnly);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::int32_t id = 0;
      ReadFieldAsLong(rs, "ID", &id);
      ObjInfo info;
      if (kind == 1)
        info.Set(id, FirmAlias(databaseFolder, id, Text(rs, "CODE")), Text(rs, "NAZWA_SKROC"), Text(rs, "NIP"));
      else
        info.Set(id, Text(rs, "CODE"), Text(rs, "NAZWISKO") + " " + Text(rs, "IMIE1"), Text(rs, "NIP"));
      out.push_back(info);
    }
    rs.Close();
    db.Close();
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
  }
  return out;
}

}  // namespace backup
