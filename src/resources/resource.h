// Resource identifiers, shared by the resource script and the code.
#pragma once

#define IDI_BRIMWELL 1 // the executable's icon: the lowest id, so the shell shows it
#define IDI_WINDOW 2   // the window's own 24 x 24 icon
