// The table of the 256 character codes. The run never calls it: it is kept
// as the routine that the program has always had, for whoever wants to see
// how the bytes of a data file look on their terminal.
#pragma once

// Writes "i.\t" and the byte i, one line each, for i from 0 to 255, each
// line flushed.
void wyswietlASCII();
