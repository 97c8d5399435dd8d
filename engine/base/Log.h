// Developer log: printf-style lines without levels, to stderr and to a file in the data folder.
#pragma once

#include <string>

namespace ox {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Opens (appends to) the log file; until then lines go to stderr only.
void setLogFile(const std::string& path);
// Silences stderr (the file still gets every line); tests use it to keep output short.
void setLogToStderr(bool on);
// Every line written since start-up or the last clear, for tests.
const std::string& logCapture();
void clearLogCapture();

}  // namespace ox
