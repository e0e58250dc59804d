#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;

// A firm list window's command opened list windows: they are kept in the tab
// layout under a name that opens them again at the next start, the firm
// list's command for the firm with the user's answers to its questions
// ("Firma:<command>:<firm>:M2026-12:R3-5", a month asked, a month range
// asked). At the start the command runs again for that firm, the answers
// given from the name, so the same windows open without a word.
struct FirmCommandAnswer {
  char kind = 'M';  // 'M' a month (a, b: year, month), 'R' a range of months (first, last)
  int a = 0;
  int b = 0;
};

QString FirmCommandWindowName(int command, std::int32_t firmId, const std::vector<FirmCommandAnswer>& answers);
// The parts after "Firma:"; false for parts that name no such command.
bool ParseFirmCommandWindowName(const QStringList& parts, int& command, std::int32_t& firmId,
                                std::vector<FirmCommandAnswer>& answers);
// Runs the command again for the firm with the answers; the first list
// window it opened, null when none (the firm gone, a question not answered,
// the command refused).
QWidget* ReopenFirmCommandWindow(const QStringList& parts);

// The kind of those names, for the main window's tab layout.
inline constexpr const char* kFirmCommandWindowKind = "Firma";
