#pragma once

#include <string>

#include "baseui/ui/controls/basecombo.h"

class Dict;
class QComboBox;

// A drop-down list of the codes of a loaded dictionary: the field shows the
// code, the list each code with its text. A current code that the dictionary
// lacks is kept as an extra row without text.
class CodeCombo : public DropList {
  Q_OBJECT
 public:
  explicit CodeCombo(QWidget* parent = nullptr);
  ~CodeCombo() override;

  // Set before Attach (or Fill): the dictionary (owned by the dialog) and the
  // current code.
  void SetDictionary(const Dict* dict) { dict_ = dict; }
  void SetCode(const std::string& code) { code_ = code; }
  const std::string& GetCode() const { return code_; }

  // Takes the place of the dialog's combo with that id and fills it.
  bool Attach(int ctrlId, QWidget* dialog);
  // Fills the rows from the dictionary and selects the current code.
  void Fill();

  // Measures of the list: the code column and the widest text (pixels).
  int CodeColumnWidth() const { return codeColumn_; }

 private:
  const Dict* dict_ = nullptr;
  std::string code_;
  int codeColumn_ = 0;
};

// The code of the selected row and the text it holds; with nothing selected
// the code is empty and the text left as it was.
void GetComboSelection(const QComboBox* combo, std::string& code, std::string& text);
