// Named places where a test build of the program can be made to fail, so
// that the Wine tests can show what a user sees when a call there fails. In
// the program itself a fault point is nothing at all.
#pragma once

#ifdef BRIMWELL_FAULT_POINTS
// Throws what the test asked for at this point; returns otherwise.
void FaultPoint(const char* name);
#else
inline void FaultPoint(const char*) {}
#endif
