#pragma once

#include <string>
#include <vector>

// Form sets: numbered folders under the forms folder (the install map's
// "Forms"), each prepared with the form editor; set 0 is the built-in one.
struct FormSet {
  int number = 0;
  std::string name;
};

inline constexpr const char* kBuiltInFormSetName = "Zestaw podstawowy";

// The forms folder, empty when the install map names none.
std::string GetFormsFolder();

// The display name of a set: the first line of forms.inf in its folder, else
// "Zestaw nr <number>".
std::string FormSetDisplayName(const std::string& formsFolder, int number);

// The built-in set followed by every set of the folder: subfolders whose name is
// a positive decimal number written without leading zeros or sign. Sorted by
// name, as the choice list shows them.
std::vector<FormSet> ListFormSets(const std::string& formsFolder);
