#include "jpk/common/jpkseams.h"

#include <utility>

#include "base/msgbox/msgbox.h"
#include "platform/dao/database.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

SaveAndSendJpkHandler& SaveHandler() {
  static SaveAndSendJpkHandler handler;
  return handler;
}

JpkMsgBoxHandler& QuestionHandler() {
  static JpkMsgBoxHandler handler;
  return handler;
}

}  // namespace

SaveAndSendJpkHandler SetSaveAndSendJpkHandler(SaveAndSendJpkHandler handler) {
  return std::exchange(SaveHandler(), std::move(handler));
}

bool SaveAndSendJpk(const JpkSaveRequest& request, std::string& reference) {
  if (!SaveHandler()) {
    MsgBox("Zapisywanie i wysyłanie plików JPK nie jest dostępne w tej wersji programu.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return SaveHandler()(request, reference);
}

JpkMsgBoxHandler SetJpkMsgBoxHandler(JpkMsgBoxHandler handler) {
  return std::exchange(QuestionHandler(), std::move(handler));
}

JpkMsgBoxAnswer JpkMsgBox(std::string_view text, std::string_view checkText) {
  if (QuestionHandler()) {
    // Nothing read is held while the user answers.
    platform::dao::ReleaseReadHolds();
    return QuestionHandler()(text, checkText);
  }
  JpkMsgBoxAnswer answer;
  answer.button = MsgBox(text, MB_OKCANCEL | MB_ICONQUESTION);
  return answer;
}

bool LoadRegisteredVat7ForJpk(std::int32_t firmId, int year, int month, bool quarterly,
                              JpkVat7Amounts& out, bool quiet) {
  out = JpkVat7Amounts();
  Vat7ManualAmounts amounts;
  if (!LoadRegisteredVat7(firmId, year, month, quarterly, amounts, quiet)) return false;
  const auto& a = amounts.amounts;
  out.stocktakingTax = a[0];
  out.cashRegisterRefund = a[1];
  out.transportTax = a[2];
  out.fuelTax = a[3];
  out.fixedAssetCorrection = a[4];
  out.otherCorrection = a[5];
  return true;
}

namespace {

JpkDateRangeAsker& RangeAsker() {
  static JpkDateRangeAsker asker;
  return asker;
}

JpkMonthAsker& MonthAsker() {
  static JpkMonthAsker asker;
  return asker;
}

}  // namespace

JpkDateRangeAsker SetJpkDateRangeAsker(JpkDateRangeAsker asker) {
  return std::exchange(RangeAsker(), std::move(asker));
}

bool AskJpkDateRange(PackedDate& from, PackedDate& to) {
  return RangeAsker() && RangeAsker()(from, to);
}

JpkMonthAsker SetJpkMonthAsker(JpkMonthAsker asker) {
  return std::exchange(MonthAsker(), std::move(asker));
}

bool AskJpkMonth(int& year, int& month) { return MonthAsker() && MonthAsker()(year, month); }
