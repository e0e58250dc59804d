#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The administrator's keeping of users (table Usr), groups (Grp), their
// membership (UsrXGrp) and passwords. Every function that changes anything,
// or reads the lists for changing them, runs only for the administrator
// (RequireAdministrator), however it is reached. Database errors are told;
// the designed messages are shown here and the results say what happened, so
// that a dialog only has to place the focus.

// One user or group as the lists show it: ID, name (capitals, at most 10
// characters), description (at most 50) and, for a user, his operator ID in
// the partner system (0 for none and for groups).
struct UGItem {
  std::int32_t id = 0;
  std::string name;
  std::string descr;
  std::int32_t flag = 0;
};

inline constexpr std::size_t kMaxUserNameLength = 10;
inline constexpr std::size_t kMaxUserDescrLength = 50;
inline constexpr std::size_t kMinPasswordLength = 5;
inline constexpr std::size_t kMaxPasswordLength = 10;

// USER/<id> of the database folder: the user's settings.
std::string GetUserFolder(std::int32_t userId);

// Gives table Usr the field SARNET when it lacks it. False for anyone but the
// administrator and after a told database error.
bool EnsureSarnetField();

// The users or groups, ordered by name as the lists order them (bytes of the
// Windows-1250 form). False after a told error or a refusal.
bool ReadUsers(std::vector<UGItem>& out);
bool ReadGroups(std::vector<UGItem>& out);

// The text that refuses a name typed for a user or a group, empty when the
// name may be stored: "To pole nie może być puste", and for users the name
// reserved for the administrator.
std::string CheckUserName(std::string_view name);
std::string CheckGroupName(std::string_view name);

enum class SaveResult { Saved, Invalid, DuplicateName, Failed };
// Adds the user (ID 0; the new ID is filled in) or updates his row: name in
// capitals, texts cut to their lengths. An invalid name is told with the
// text of CheckUserName, a name that exists with "Powtórzona nazwa". A new
// user has no password and cannot log in until one is set.
SaveResult SaveUser(UGItem& user);
SaveResult SaveGroup(UGItem& group);

// Deletes the user with his memberships and rights in one transaction, then
// his folder. False after a told error or a refusal.
bool DeleteUser(std::int32_t userId);
// Deletes the group with its memberships and rights in one transaction.
bool DeleteGroup(std::int32_t groupId);

// The membership of a user (ofUser, id a user) or of a group: "in" the
// groups he belongs to or the group's members, "out" the others, each in
// its table's order, items carrying ID and name.
bool ReadMembership(bool ofUser, std::int32_t id, std::vector<UGItem>& in,
                    std::vector<UGItem>& out);
bool AddMembership(std::int32_t userId, std::int32_t groupId);
bool RemoveMembership(std::int32_t userId, std::int32_t groupId);

enum class PasswordResult { Changed, TooShort, NoSuchUser, WrongOldPassword, Failed };
// The administrator sets a user's password (stored in the one-way form):
// fewer than 5 characters give "Hasło musi mieć co najmniej 5 znaków", a
// missing user "Nie ma takiego użytkownika".
PasswordResult SetUserPassword(std::int32_t userId, std::string_view password);
// The logged-in person changes his own password, a user in table Usr, the
// administrator (user 0) in database.ini: "Nowe hasło musi mieć min. 5
// znaków", "Nieznany użytkownik", "Stare hasło jest niepoprawne".
PasswordResult ChangeOwnPassword(std::string_view oldPassword, std::string_view newPassword);
