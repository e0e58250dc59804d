#include "shell/users/ritlists.h"

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"
#include "shell/users/rights.h"

namespace {

namespace dao = platform::dao;

std::string RitText(dao::CdbRecordset& rs, const char* name) {
  std::string value;
  ReadFieldString(rs, name, &value);
  return value;
}

std::int32_t RitLong(dao::CdbRecordset& rs, const char* name) {
  std::int32_t value = 0;
  ReadFieldAsLong(rs, name, &value);
  return value;
}

void AddGroupName(std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return;
  names.push_back(name);
}

}  // namespace

void CRitObject::Clear() {
  granted = false;
  throughGroups = false;
  groupNames.clear();
}

bool CRitObjectNameList::Load() {
  items_.clear();
  const char* table = rightClass_ == 2 ? "Firma" : rightClass_ == 3 ? "Wsl" : nullptr;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!table || !db) return table == nullptr;
  try {
    dao::CdbRecordset rs = db->OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("NIP");
    for (; !rs.GetEOF(); rs.MoveNext()) {
      CRitObjectName item;
      item.id = RitLong(rs, "ID");
      item.name = RitText(rs, "NIP") + "\t" +
                  (rightClass_ == 2 ? RitText(rs, "NAZWA_SKROC")
                                    : RitText(rs, "IMIE1") + " " + RitText(rs, "NAZWISKO"));
      items_.push_back(std::move(item));
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

int CRitOption::GrantedCount() {
  if (rightClass == 1) return granted ? 1 : 0;
  int count = 0;
  for (const CRitObject& o : objects)
    if (o.granted) ++count;
  granted = count > 0;
  return count;
}

void CRitOption::Clear() {
  granted = false;
  throughGroups = false;
  groupNames.clear();
  for (CRitObject& o : objects) o.Clear();
}

void CRitOptionList::Build(int rightClass, const CRitObjectNameList& names) {
  rightClass_ = rightClass;
  options_.clear();
  for (int option = 1; option <= GetRightOptionCount(rightClass); ++option) {
    std::string name = GetRightName(rightClass, option);
    if (name.empty()) continue;
    CRitOption o;
    o.rightClass = rightClass;
    o.option = option;
    o.name = std::move(name);
    for (const CRitObjectName& n : names.Items()) {
      CRitObject object;
      object.id = n.id;
      o.objects.push_back(std::move(object));
    }
    options_.push_back(std::move(o));
  }
  Recount();
}

CRitOption* CRitOptionList::Find(int option) {
  for (CRitOption& o : options_)
    if (o.option == option) return &o;
  return nullptr;
}

void CRitOptionList::Recount() {
  grantedCount_ = 0;
  for (CRitOption& o : options_) grantedCount_ += o.GrantedCount();
}

CRitLists::CRitLists(bool forUser, std::int32_t holderId) : forUser_(forUser), holderId_(holderId) {
  for (int k = 0; k < kClassCount; ++k) {
    names_[k] = CRitObjectNameList(k + 1);
    names_[k].Load();
    options_[k].Build(k + 1, names_[k]);
  }
  Load();
}

void CRitLists::Clear() {
  for (CRitOptionList& list : options_)
    for (CRitOption& o : list.Options()) o.Clear();
}

void CRitLists::Recount() {
  for (CRitOptionList& list : options_) list.Recount();
}

void CRitLists::Mark(int rightClass, int option, std::int32_t object,
                     const std::string* groupName) {
  if (rightClass < 1 || rightClass > kClassCount) return;
  CRitOption* o = options_[rightClass - 1].Find(option);
  if (!o) return;
  bool* granted = &o->granted;
  bool* through = &o->throughGroups;
  std::vector<std::string>* names = &o->groupNames;
  if (rightClass != 1) {
    CRitObject* target = nullptr;
    for (CRitObject& candidate : o->objects)
      if (candidate.id == object) target = &candidate;
    if (!target) return;  // a firm or owner that no longer exists
    granted = &target->granted;
    through = &target->throughGroups;
    names = &target->groupNames;
  }
  *granted = true;
  if (groupName) {
    *through = true;
    AddGroupName(*names, *groupName);
  }
}

bool CRitLists::Load() {
  Clear();
  dao::CdbDatabase* db = GetMainDatabase();
  bool ok = db != nullptr;
  try {
    if (db) {
      const dao::Variant holder(holderId_);
      dao::CdbRecordset own = db->OpenRecordset(forUser_ ? "SELECT * FROM UsrXRit WHERE USR_ID = ?"
                                                         : "SELECT * FROM GrpXRit WHERE GRP_ID = ?",
                                                dao::dbOpenSnapshot, 0, {holder});
      for (; !own.GetEOF(); own.MoveNext())
        Mark(RitLong(own, "RIT_CLASS"), RitLong(own, "RIT_OPTION"), RitLong(own, "RIT_OBJECT"),
             nullptr);
      if (forUser_) {
        dao::CdbQueryDef query = db->OpenQueryDef("GrpXRitN");
        query.SetParamValue("usr_id_param", holder);
        dao::CdbRecordset groups = query.OpenRecordset(dao::dbOpenSnapshot);
        for (; !groups.GetEOF(); groups.MoveNext()) {
          const std::string group = RitText(groups, "GRP_NAME");
          Mark(RitLong(groups, "RIT_CLASS"), RitLong(groups, "RIT_OPTION"),
               RitLong(groups, "RIT_OBJECT"), &group);
        }
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    ok = false;
  }
  Recount();
  return ok;
}

void C2RitObjectList::Attach(C2RitLists* owner, int classIndex) {
  owner_ = owner;
  classIndex_ = classIndex;
  display_.clear();
  for (const CRitOption& o : owner->Options(classIndex).Options()) {
    CRitOption shown;
    shown.rightClass = o.rightClass;
    shown.option = o.option;
    shown.name = o.name;
    display_.push_back(std::move(shown));
  }
}

int C2RitObjectList::ShowObject(int objectIndex) {
  std::vector<CRitOption>& options = owner_->Options(classIndex_).Options();
  const bool general = classIndex_ == 0;
  const bool valid =
      general || (objectIndex >= 0 &&
                  objectIndex < static_cast<int>(owner_->Names(classIndex_).Items().size()));
  for (std::size_t k = 0; k < display_.size() && k < options.size(); ++k) {
    CRitOption& shown = display_[k];
    shown.Clear();
    if (!valid) continue;
    if (general) {
      shown.granted = options[k].granted;
      shown.throughGroups = options[k].throughGroups;
      shown.groupNames = options[k].groupNames;
    } else {
      const CRitObject& object = options[k].objects[static_cast<std::size_t>(objectIndex)];
      shown.granted = object.granted;
      shown.throughGroups = object.throughGroups;
      shown.groupNames = object.groupNames;
    }
  }
  return valid ? objectIndex : -1;
}

C2RitLists::C2RitLists(bool forUser, std::int32_t holderId) : CRitLists(forUser, holderId) {
  for (int k = 0; k < kClassCount; ++k) views_[k].Attach(this, k);
}

int C2RitLists::FindObject(int classIndex, const std::string& text, int start) const {
  const auto& items = Names(classIndex).Items();
  const std::string wanted = platform::win::ToUpperPl(text);
  for (int k = start + 1; k < static_cast<int>(items.size()); ++k)
    if (platform::win::ToUpperPl(items[static_cast<std::size_t>(k)].name).find(wanted) !=
        std::string::npos)
      return k;
  return -1;
}
