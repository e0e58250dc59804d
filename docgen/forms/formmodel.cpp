#include "docgen/forms/formmodel.h"

CFieldFormatMap::CFieldFormatMap() { items_.emplace_back(kDefaultName, CFieldFormat{}); }

const CFieldFormat* CFieldFormatMap::Lookup(const std::string& name) const {
  for (const auto& item : items_) {
    if (item.first == name) return &item.second;
  }
  return nullptr;
}

CFieldFormat* CFieldFormatMap::Lookup(const std::string& name) {
  for (auto& item : items_) {
    if (item.first == name) return &item.second;
  }
  return nullptr;
}

void CFieldFormatMap::SetAt(const std::string& name, const CFieldFormat& format) {
  if (CFieldFormat* existing = Lookup(name)) {
    *existing = format;
  } else {
    items_.emplace_back(name, format);
  }
}

bool CFieldFormatMap::RemoveKey(const std::string& name) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->first == name) {
      items_.erase(it);
      return true;
    }
  }
  return false;
}

void CFieldFormatMap::RemoveAll() { items_.clear(); }

int CFieldArray::AddSorted(const CField& field) {
  std::size_t i = 0;
  for (; i < items_.size(); ++i) {
    const CField& e = items_[i];
    if (e.page > field.page ||
        (e.page == field.page && (e.y > field.y || (e.y == field.y && e.x > field.x)))) {
      break;
    }
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), field);
  return static_cast<int>(i);
}

int CFieldArray::Find(const std::string& identifier) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].identifier == identifier) return static_cast<int>(i);
  }
  return -1;
}

void CFieldArray::RemoveAt(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < items_.size()) {
    items_.erase(items_.begin() + index);
  }
}

CFieldPage* CFieldPageList::Find(unsigned number) {
  for (CFieldPage& p : items_) {
    if (p.number == number) return &p;
  }
  return nullptr;
}

const CFieldPage* CFieldPageList::Find(unsigned number) const {
  for (const CFieldPage& p : items_) {
    if (p.number == number) return &p;
  }
  return nullptr;
}

CFieldPage& CFieldPageList::FindOrAdd(unsigned number) {
  if (CFieldPage* p = Find(number)) return *p;
  items_.push_back(CFieldPage{number, 0, 0});
  return items_.back();
}
