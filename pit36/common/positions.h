#pragma once

#include <map>
#include <string>
#include <utility>

// The form positions of an edition as data: which control of which page
// carries each position number. The labels of the controls, the printed
// fields and the stored documents all come from one table.
namespace pit36 {

// Where a position lives: the main page, or a person page of a person.
struct Slot {
  bool main = true;
  int person = 0;
  int control = 0;
};

class PositionTable {
 public:
  // A control of the main page.
  void Main(int control, int position) { Add(position, {true, 0, control}); }
  // A control of both person pages: the taxpayer's and the spouse's number.
  void Person(int control, int taxpayer, int spouse) {
    Of(0, control, taxpayer);
    Of(1, control, spouse);
  }
  // A control of one person's page only.
  void Of(int person, int control, int position) { Add(position, {false, person, control}); }
  // A run of controls: control + i at position + i, for i below count.
  void MainRun(int control, int position, int count) {
    for (int i = 0; i < count; ++i) Main(control + i, position + i);
  }
  void PersonRun(int control, int taxpayer, int spouse, int count) {
    for (int i = 0; i < count; ++i) Person(control + i, taxpayer + i, spouse + i);
  }

  // The slot of a position number; null when the form has none there.
  const Slot* Find(int position) const {
    const auto it = byPosition_.find(position);
    return it == byPosition_.end() ? nullptr : &it->second;
  }
  // The number a control shows ("%d." labels); 0 when it has none.
  int PositionOf(bool main, int person, int control) const {
    const auto it = byControl_.find(Key(main, main ? 0 : person, control));
    return it == byControl_.end() ? 0 : it->second;
  }
  const std::map<int, Slot>& All() const { return byPosition_; }
  // The controls labelled; more than All() when two share a number.
  std::size_t ControlCount() const { return byControl_.size(); }

 private:
  static long Key(bool main, int person, int control) { return (main ? 0L : 1000000L * (person + 1)) + control; }
  void Add(int position, Slot slot) {
    byPosition_[position] = slot;
    byControl_[Key(slot.main, slot.person, slot.control)] = position;
  }
  std::map<int, Slot> byPosition_;
  std::map<long, int> byControl_;
};

// "%d.": the label of a position control.
inline std::string PositionLabel(int position) { return std::to_string(position) + "."; }

}  // namespace pit36
