#pragma once

// The JPK subsystem's windows and seams: the services the declaration
// register uses (gateways, stored files, viewers), the options dialog, the
// question box and the save dialog. Called once by InstallSubsystems.
void InstallJpkUi();
