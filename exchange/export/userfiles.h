#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/recordcolumns.h"
#include "platform/dao/dao.h"

// Users, groups and rights of the main database as files of the archive of
// all databases, with each user's settings tree and saved sets. Passwords
// leave only salted; the supervisor's check value is made for the new form;
// the portal's upload key travels sealed. Database and file errors pass to
// the caller.

namespace kdx {

// A line of usr.tsv: a user's row, or the administrator's values (key 0).
struct UserLine {
  std::int32_t id = 0;
  std::string name, description, password;
  std::int32_t sarnet = 0;
};
// The columns of a user's line; the password as its bytes (a salted hash,
// or an older scramble the login rewrites), at most the 64 its column holds.
const RecordColumns<UserLine>& UserColumns();
// The administrator's line: key 0, the name ADMIN and his user name as his
// settings hold them (written, not read: profile.tsv carries his settings),
// and the password of database.ini as its bytes, whole.
const RecordColumns<UserLine>& AdministratorColumns();
// The columns of grp.tsv and usr_grp.tsv.
const FileColumns& GroupColumns();
const FileColumns& GroupMemberColumns();
// The columns of a rights file of the users' (USR_ID) or groups' (GRP_ID)
// rights of a class: the option, the object (none for class 1), the holder.
const FileColumns& RightColumns(bool users, int ritClass);

// usr.tsv (the administrator first) and user/<ID>/ with profile.tsv, bset
// and pset, from the database folder.
void ExportUsers(platform::dao::CdbDatabase& db, const std::string& databaseFolder,
                 const std::string& folder);
void ExportGroups(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportGroupMembers(platform::dao::CdbDatabase& db, const std::string& folder);
// <prefix>_<word>.tsv by class of right ("", "app", "frm", "wsl"): rights on
// firms and owners only for the IDs given (ascending); other classes are
// left out.
void ExportRights(platform::dao::CdbDatabase& db, const std::string& folder,
                  const std::string& prefix, const std::string& table,
                  const std::string& idColumn, const std::vector<std::int32_t>& firmIds,
                  const std::vector<std::int32_t>& ownerIds);

}  // namespace kdx
