// What only the Windows result module has: the console's handler, which
// the run registers and a test may call as the console would.
#pragma once

// Registers the console handler for the whole run. Ctrl-C, Ctrl-Break, the
// console's closing, logoff and shutdown then end the process with
// STATUS_CONTROL_C_EXIT: at once, or, during a replacement, once it is over.
void przejmijPrzerwania();

// What that handler does, on a thread of its own; a test may call it as the
// console would.
int naPrzerwanieKonsoli(unsigned long zdarzenie);
