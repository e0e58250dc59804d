#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

// Users, groups and rights of the main database as files of the archive of
// all databases, with each user's settings tree and saved sets. Passwords
// leave only salted; the supervisor's check value is made for the new form;
// the portal's upload key travels sealed. Database and file errors pass to
// the caller.

namespace kdx {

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
