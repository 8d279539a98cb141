// The main menu and the multiplayer menu, which start games and show the readme.
#pragma once

void RunMainMenu();
