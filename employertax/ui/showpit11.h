#pragma once

#include <cstdint>
#include <string>

class QWidget;

// The employee window's PIT-11 for the working year: up to 2010 the manager
// of the year's older forms (on request also for 2011, when it holds forms);
// 2011 to 2018 the PIT-11(17) family form for the whole year; from 2019 the
// period chooser and then the form of the chosen period. Nothing opens when
// the data cannot be read (told).
void ShowPit11(std::int32_t firmId, std::int32_t employeeId, const std::string& pesel,
               const std::string& firstName, const std::string& surname, int year, QWidget* parent);
