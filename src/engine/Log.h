#pragma once
#include <deque>
#include <functional>
#include <string>

namespace qm {

enum class LogLevel { Debug, Info, Warning, Error };

// One sink; recent lines are also kept in memory for tests and the play-script driver.
class Log {
public:
    // source names who speaks, for the echo on stderr only: the kept line is the text alone.
    void Write(LogLevel level, const std::string& line, const std::string& source = {});
    void Debug(const std::string& line) { Write(LogLevel::Debug, line); }
    void Info(const std::string& line, const std::string& source = {}) { Write(LogLevel::Info, line, source); }
    void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
    void Error(const std::string& line) { Write(LogLevel::Error, line); }

    const std::deque<std::string>& Tail() const { return tail; }
    bool Contains(const std::string& text) const;
    // Every line ever written, counted; the tail keeps the last of them.
    long long Written() const { return written; }
    // How many of the lines written since mark (an earlier Written()) contain text.
    long long CountSince(long long mark, const std::string& text) const;
    void Clear() { tail.clear(); }

    // Lines at or above this level go to the sink (stderr unless replaced).
    LogLevel echoLevel = LogLevel::Info;
    std::function<void(LogLevel, const std::string&)> sink;

private:
    std::deque<std::string> tail;
    long long written = 0;
    static constexpr size_t kTail = 4000;
};

}  // namespace qm
