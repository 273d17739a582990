#pragma once

// Writes the calling thread's stack, one frame a line, through the base library's logger
// "Backtrace" (glibc's backtrace and its symbol names).
void do_backtrace();
