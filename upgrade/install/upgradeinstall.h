#pragma once

// Registers the upgrade steps of generations 40 to 63 and the built-in legacy
// record manager in the chain of the database folder's driver. Called once at
// start-up (InstallSubsystems).
void InstallUpgradeSteps();
