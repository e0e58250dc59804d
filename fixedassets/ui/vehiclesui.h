#pragma once

// The owners' vehicles join the program: the main menu's mileage rates, the
// firm list's mileage record, vehicle settlement and equipment register,
// the owners window's vehicles and bills, the documents window's settlement
// and equipment entry.
void InstallVehiclesUi();
