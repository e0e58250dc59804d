#pragma once

// The main-menu commands of users, groups, passwords and the web portal
// ("Użytkownicy...", "Grupy...", "Zmiana hasła...", "Witryna..."), the list
// of produced files and the debt-exchange box, installed once at start-up.
void InstallUsersUi();
