#pragma once

#include <cstdint>
#include <string>

// The rights model of the main database: a right is the triple (class,
// option, object), held by a user (table UsrXRit) or by every member of a
// group (GrpXRit). Class 1 is general (object 0), class 2 a firm's ID, class 3
// an owner's ID. There is no value for every object: "for all objects" is one
// row per firm or owner that exists at that moment.

// The name of a right ("Edycja stawek przebiegu", ...), empty for an option
// that does not exist.
std::string GetRightName(int rightClass, int option);
// The highest option number of a class: 7, 9 and 9 for classes 1 to 3; 0 for
// any other class.
int GetRightOptionCount(int rightClass);

// The administration functions (users, groups, membership, rights, another's
// password, the portal settings) run only while logins are off or for user 0.
// False, after string 11104, for anyone else.
bool RequireAdministrator();

// Deletes the rights to firms and owners that no longer exist (classes 2 and
// 3 of tables UsrXRit and GrpXRit); rights of class 1 stay.
void PurgeOrphanRights();

// Creates the stored query GrpXRitN (the rights of a user's groups) when the
// main database lacks it; false after a told database error.
bool EnsureRightsQuery();

// Grant and revoke one right of a user or a group. Each runs one statement
// with bound values; a database error is told and the result is false.
bool InsertUserRight(int rightClass, int option, std::int32_t object, std::int32_t userId);
bool DeleteUserRight(int rightClass, int option, std::int32_t object, std::int32_t userId);
bool InsertGroupRight(int rightClass, int option, std::int32_t object, std::int32_t groupId);
bool DeleteGroupRight(int rightClass, int option, std::int32_t object, std::int32_t groupId);
// Revokes the right when granted is true, else grants it; always 1, as
// callers refresh their view from the tables.
int FlipUserRight(bool granted, int rightClass, int option, std::int32_t object,
                  std::int32_t userId);
int FlipGroupRight(bool granted, int rightClass, int option, std::int32_t object,
                   std::int32_t groupId);

// Deletes every row of the class and option of the user (forUser) or group.
bool DeleteRightForAllObjects(bool forUser, std::int32_t holderId, int rightClass, int option);
// Grants the option of class 2 or 3 for every firm or owner that exists now:
// the holder's rows of that option are replaced in one transaction.
bool GrantRightForAllObjects(bool forUser, std::int32_t holderId, int rightClass, int option);
// Takes the user out of every group that gives him the right.
bool RemoveUserFromGroupsGranting(std::int32_t userId, int rightClass, int option,
                                  std::int32_t object);
