// The diagnostic trace file "trace.txt": one time-stamped line per call, in the
// folder named by TOLVTEMP (else TEMP). Callers test IsTraceEnabled first.
#pragma once

#include <string>

// Appends the text verbatim as one line; the first line of a run starts the file afresh.
void TraceLog(const std::string& text);
// The "<module> line <number>" form.
void TraceLog(const char* module, int line);

// The line as written: the stamp right-aligned in 10 characters, a space, the
// text, CR LF.
std::string FormatTraceLine(int elapsedMilliseconds, const std::string& text);
// The trace file's path: the folder exactly as the variable holds it, then the
// separator and "trace.txt".
std::string TraceFilePath();

// Makes the next line the first of a run again (a new process, for tests).
void ResetTraceLogForTests();
