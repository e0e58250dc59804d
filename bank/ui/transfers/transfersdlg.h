#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"

class QTableWidget;
struct TransferData;

// The pending transfers: kind, payer, payee, amount, date and whether each is
// handled. "Popraw" edits the current one in its form, "Usuń" deletes it,
// "Drukuj" prints the chosen ones and "Zapisz plik..." writes them into an
// Elixir bank file; only a printout or file that succeeded marks them
// handled. The chosen ones are the selected rows (at the start the ones not
// handled yet).
class CTransfersDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 925;
  static constexpr int kListId = 9261;
  static constexpr int kEditId = 9262;
  static constexpr int kDeleteId = 9263;
  static constexpr int kPrintId = 9264;
  static constexpr int kSaveId = 9265;

  explicit CTransfersDlg(bool closing, QWidget* parent = nullptr);

  QTableWidget* List() const { return list_; }
  // The indexes of the pending list the commands act on.
  std::vector<std::size_t> Chosen() const;

  void EditCurrent();
  void DeleteCurrent();
  bool PrintChosen();
  // Writes the chosen transfers to the file (asked when empty).
  bool SaveChosen(std::string path = {});

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;

 private:
  void ShowList(const std::vector<std::size_t>& select);
  std::vector<const TransferData*> ChosenTransfers() const;
  void MarkHandled(const std::vector<std::size_t>& chosen);

  bool closing_;
  QTableWidget* list_;
};

// Shows the pending transfers, modal; the main window passes true at closing
// and false from the menu.
void ShowTransfersDialog(bool closing);

// Lets the user change a pending transfer in its form; true on OK.
bool EditPendingTransfer(TransferData& transfer, QWidget* parent);
