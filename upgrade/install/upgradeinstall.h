#pragma once

// Registers the upgrade steps of generations 38 to 63 (the restructuring of
// 38 with the work it leaves after its generation) and the built-in legacy
// record manager in the chain of the database folder's driver. Called once at
// start-up (InstallSubsystems).
void InstallUpgradeSteps();
