#include "jpk/common/jpkseams.h"

#include <utility>

#include "base/msgbox/msgbox.h"

namespace {

SaveAndSendJpkHandler& SaveHandler() {
  static SaveAndSendJpkHandler handler;
  return handler;
}

JpkMsgBoxHandler& QuestionHandler() {
  static JpkMsgBoxHandler handler;
  return handler;
}

JpkVat7Loader& Vat7Loader() {
  static JpkVat7Loader loader;
  return loader;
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
  if (QuestionHandler()) return QuestionHandler()(text, checkText);
  JpkMsgBoxAnswer answer;
  answer.button = MsgBox(text, MB_OKCANCEL | MB_ICONQUESTION);
  return answer;
}

JpkVat7Loader SetJpkVat7Loader(JpkVat7Loader loader) {
  return std::exchange(Vat7Loader(), std::move(loader));
}

bool LoadRegisteredVat7ForJpk(std::int32_t firmId, int year, int month, bool quarterly,
                              JpkVat7Amounts& out, bool quiet) {
  out = JpkVat7Amounts();
  if (!Vat7Loader()) return true;
  return Vat7Loader()(firmId, year, month, quarterly, out, quiet);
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
