#pragma once

#include <string>
#include <vector>

#include "base/dict/dict.h"
#include "baseui/ui/dialogs/basedlg.h"

class CCodeListBox;
class QListWidgetItem;

// "Wybierz kod": one code of a code dictionary, shown with its text; the
// current code is preselected (else the first row). With withNone a first row
// "brak oznaczenia" stands for no code.
class CodeLookup : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 766;

  CodeLookup(const std::string& name, int codeWidth, const std::string& current, bool withNone,
             QWidget* parent = nullptr);
  ~CodeLookup() override;

  // Reads the dictionary first; a file that cannot be read is shown and the
  // dialog ends as cancelled without showing.
  int DoModal() override;

  const std::string& ChosenCode() const { return code_; }
  const std::string& ChosenText() const { return text_; }
  CCodeListBox* List() const { return list_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string name_;
  std::string current_;
  bool withNone_;
  std::vector<DictEntry> entries_;
  std::string code_;
  std::string text_;
  CCodeListBox* list_;
};

// "Zaznacz dowolną ilość kodów": any number of codes of a dictionary; the given
// codes are preselected.
class CodesSel : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 771;

  CodesSel(const std::string& name, int codeWidth, const std::vector<std::string>& codes,
           QWidget* parent = nullptr);
  ~CodesSel() override;

  int DoModal() override;
  // After OK: the codes of the selected rows, from the top.
  const std::vector<std::string>& Codes() const { return codes_; }
  CCodeListBox* List() const { return list_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string name_;
  std::vector<std::string> codes_;
  std::vector<DictEntry> entries_;
  CCodeListBox* list_;
};

// Runs CodeLookup; true on OK with the chosen code (cut to the width) and, when
// text is given, its text.
bool ChooseCode(const std::string& name, int codeWidth, std::string& code, std::string* text,
                bool withNone);
// Runs CodesSel; true on OK with the list replaced by the selected codes
// (possibly none); the list is unchanged otherwise.
bool ChooseCodes(const std::string& name, int codeWidth, std::vector<std::string>& codes);
