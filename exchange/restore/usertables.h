#pragma once

#include <vector>

#include "exchange/kdx/tablestep.h"

// The users, groups, memberships and rights of a whole transfer archive as
// descriptions for the one table-restore engine. A user's line also brings
// back the user's folder (settings.ini from its tree text, bset, pset); the
// administrator's line (ID 0) becomes the values of database.ini it carries.

namespace kdx {

TableLayout UsersLayout();
TableLayout GroupsLayout();
TableLayout GroupMembersLayout();
// usr_.tsv, usr_app.tsv, usr_frm.tsv, usr_wsl.tsv, then the same of grp_:
// each file on its own.
std::vector<TableLayout> RightsLayouts();

}  // namespace kdx
