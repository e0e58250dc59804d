#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The rights of one user or group loaded from the rights tables into lists:
// for every class, option and object whether the holder has the right,
// directly or through groups, and through which groups. The rights dialog
// shows them and reloads them after every change.

// One object of a right (a firm or an owner; 0 for class 1).
struct CRitObject {
  std::int32_t id = 0;
  bool granted = false;
  bool throughGroups = false;
  std::vector<std::string> groupNames;  // the groups that give the right

  void Clear();
};

// An object with the name the dialog shows: "NIP\tshort name" for a firm,
// "NIP\tfirst name surname" for an owner.
struct CRitObjectName : CRitObject {
  std::string name;
};

// The objects of a class in the order of their NIP (class 1 has none).
class CRitObjectNameList {
 public:
  explicit CRitObjectNameList(int rightClass = 1) : rightClass_(rightClass) {}
  // Reads Firma or Wsl; false after a told database error (what was read stays).
  bool Load();
  int Class() const { return rightClass_; }
  const std::vector<CRitObjectName>& Items() const { return items_; }

 private:
  int rightClass_;
  std::vector<CRitObjectName> items_;
};

// One option of a class for one holder, with its objects.
struct CRitOption {
  bool granted = false;
  bool throughGroups = false;
  std::vector<std::string> groupNames;
  int rightClass = 1;
  int option = 0;
  std::string name;
  std::vector<CRitObject> objects;  // one per name of the class's name list

  // Class 1: 1 when granted, else 0. Classes 2 and 3: the granted objects
  // (the option counts as granted when there is one).
  int GrantedCount();
  void Clear();
};

// The named options of one class (1 to GetRightOptionCount).
class CRitOptionList {
 public:
  void Build(int rightClass, const CRitObjectNameList& names);
  int Class() const { return rightClass_; }
  std::vector<CRitOption>& Options() { return options_; }
  const std::vector<CRitOption>& Options() const { return options_; }
  CRitOption* Find(int option);
  int GrantedCount() const { return grantedCount_; }
  void Recount();

 private:
  int rightClass_ = 1;
  std::vector<CRitOption> options_;
  int grantedCount_ = 0;
};

// All three classes of a holder (forUser: a user, else a group), built from
// the firms and owners that exist and loaded when constructed.
class CRitLists {
 public:
  static constexpr int kClassCount = 3;

  CRitLists(bool forUser, std::int32_t holderId);

  bool Reload() { return Load(); }
  // Marks what the tables hold: for a user his own rows and his groups'
  // (through GrpXRitN), for a group its rows. False after a told database
  // error (what was marked so far stays).
  bool Load();
  void Clear();
  void Recount();

  bool ForUser() const { return forUser_; }
  std::int32_t Holder() const { return holderId_; }
  // Class index 0 to 2 is class 1 to 3.
  CRitOptionList& Options(int classIndex) { return options_[classIndex]; }
  const CRitObjectNameList& Names(int classIndex) const { return names_[classIndex]; }

 protected:
  void Mark(int rightClass, int option, std::int32_t object, const std::string* groupName);

  bool forUser_;
  std::int32_t holderId_;
  std::array<CRitObjectNameList, kClassCount> names_;
  std::array<CRitOptionList, kClassCount> options_;
};

class C2RitLists;

// The per-object view of one class for the dialog: the states of the chosen
// object copied into a display list of the class's options.
class C2RitObjectList {
 public:
  void Attach(C2RitLists* owner, int classIndex);
  // Copies the states of the object at the index (any index for class 1)
  // into the display options; the index, or -1 when there is no such object.
  int ShowObject(int objectIndex);
  std::vector<CRitOption>& Display() { return display_; }
  int ClassIndex() const { return classIndex_; }

 private:
  C2RitLists* owner_ = nullptr;
  int classIndex_ = 0;
  std::vector<CRitOption> display_;
};

class C2RitLists : public CRitLists {
 public:
  C2RitLists(bool forUser, std::int32_t holderId);
  C2RitLists(const C2RitLists&) = delete;
  C2RitLists& operator=(const C2RitLists&) = delete;
  C2RitObjectList& View(int classIndex) { return views_[classIndex]; }
  // The first object after start (-1: from the first) whose name, in
  // capitals, contains the text; -1 when none does.
  int FindObject(int classIndex, const std::string& text, int start) const;

 private:
  std::array<C2RitObjectList, kClassCount> views_;
};
