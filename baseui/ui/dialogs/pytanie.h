#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The question whether incoming data may replace a field's content, with an
// answer for all the remaining fields: 'T' ("&Tak"), 'N' ("&Nie"), 'W' ("Tak na
// &wszystkie"); "Anuluj" leaves the answer unset and ends with IDCANCEL.
class CPytanie : public QDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 113;
  static constexpr int kNoId = 1051;
  static constexpr int kAllId = 1024;

  explicit CPytanie(QWidget* parent = nullptr);

  QString field;     // control 1050
  QString oldValue;  // control 1052
  QString newValue;  // control 1053
  char answer = 0;

  // Runs the question modally; IDOK when one of the three answers was chosen.
  int DoModal();
  void reject() override;

 private:
  void Answer(char a);

  QLabel* fieldLabel_;
  QLabel* oldLabel_;
  QLabel* newLabel_;
};
