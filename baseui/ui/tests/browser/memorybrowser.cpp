#include "memorybrowser.h"

MemoryBrowser::MemoryBrowser(int n, std::string palettePath)
    : CBrowser(std::move(palettePath)), count(n) {}

MemoryBrowser::MemoryBrowser(int n, const MarkingColors* light, const MarkingColors* dark, int k)
    : CBrowser(light, dark, k), count(n) {}

bool MemoryBrowser::OnCreate() {
  if (!CBrowser::OnCreate()) return false;
  number.AddTo(this, 1, "Numer", 40, 1);
  name.AddTo(this, 2, "Nazwa", 60, 0);
  even.AddTo(this, 3, "Parzysty", 24, 2);
  return true;
}

bool MemoryBrowser::SaveBookmark() {
  if (position < 0 || position >= count) return false;
  saved = position;
  return true;
}

bool MemoryBrowser::RestoreBookmark() {
  position = saved;
  return true;
}

bool MemoryBrowser::IsPositionValid() {
  if (count == 0) return false;
  if (position < 0) position = 0;
  if (position >= count) position = count - 1;
  return true;
}

bool MemoryBrowser::GoFirst() {
  if (count == 0) return false;
  position = 0;
  return true;
}

bool MemoryBrowser::GoLast() {
  if (count == 0) return false;
  position = count - 1;
  return true;
}

bool MemoryBrowser::GoPrev() {
  if (position < 0) return false;
  --position;
  return position >= 0;
}

bool MemoryBrowser::GoNext() {
  if (position >= count) return false;
  ++position;
  return position < count;
}

std::string MemoryBrowser::NumberColumn::GetText() const {
  return std::to_string(static_cast<MemoryBrowser*>(browser)->current + 1);
}

std::string MemoryBrowser::NameColumn::GetText() const {
  int n = static_cast<MemoryBrowser*>(browser)->current + 1;
  return n % 7 == 0 ? "Żółć\u00A0" + std::to_string(n) : "Wiersz " + std::to_string(n);
}

bool MemoryBrowser::EvenColumn::GetValue() const {
  return static_cast<MemoryBrowser*>(browser)->current % 2 == 1;
}

int ViewportHeightForRows(int rows) {
  return GetListHeaderHeight() + rows * (GetListRowHeight() + 1);
}
