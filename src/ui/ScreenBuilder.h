// Builds the game screen once at start-up: the window tree, the world, the
// maps, the font and the input state.
#pragma once

/// Builds everything the main loop needs and stores it in the globals.
void BuildScreen();
