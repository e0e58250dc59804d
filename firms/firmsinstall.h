#pragma once

// Puts the firms subsystem behind the seams that lower layers ask through:
// the name that locks produced PDF files of a firm or owner
// (SetReportObjectNameResolver). Called once at the program's start.
void InstallFirmsServices();
