/*
 * Writes each line to a bounded in-memory tail first, then echoes it if its level is high enough,
 * so quiet lines can still be searched.
 */
#include "Log.h"

#include <cstdio>

namespace qm {

void Log::Write(LogLevel level, const std::string& line, const std::string& source) {
    tail.push_back(line);
    ++written;
    if (tail.size() > kTail) tail.pop_front();
    if (level < echoLevel) return;
    std::string echoed = source.empty() ? line : source + ": " + line;
    if (sink) { sink(level, echoed); return; }
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], echoed.c_str());
}

bool Log::Contains(const std::string& text) const {
    for (auto& l : tail)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

long long Log::CountSince(long long mark, const std::string& text) const {
    // Number of the oldest kept line: with 4100 written and 4000 kept it is 100, so a mark of 4098
    // counts only among the last two.
    long long index = written - static_cast<long long>(tail.size());
    long long n = 0;
    for (auto& l : tail)
        if (index++ >= mark && l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace qm
