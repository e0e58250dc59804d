#pragma once

// Puts the windows and commands of the subsystems above the shell in place:
// each UI library registers its main-menu commands, document windows and
// seams here, once, before the start-up runs.
void InstallSubsystems();
