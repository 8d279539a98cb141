// A text log kept on disk: lines appended with the local time, gathered in
// memory and written when flushed (once a frame) or when enough have
// gathered, never synced line by line; past its size limit the file becomes
// NAME.1 (replacing the one before) and a new one is started.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class LogFile {
public:
    static constexpr size_t kRotateBytes = 1024 * 1024;
    // What is held before a write is made without waiting for the flush.
    static constexpr size_t kBufferBytes = 16 * 1024;

    explicit LogFile(std::string path, size_t rotateBytes = kRotateBytes);
    ~LogFile();  // writes what is held
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Adds one line, "HH:MM:SS " (the local time of epochMs) in front; line
    // breaks inside it become blanks, so a line of the log is a line of the file.
    void Append(const std::string& line, int64_t epochMs);
    // Writes what is held. False once writing has failed: the file is then
    // given up, and every later line is dropped.
    bool Flush();
    // Why writing failed ("Unable to write NAME: ..."), given once: empty
    // before a failure and after the first call that took it.
    std::string TakeError();
    bool Failed() const { return failed_; }
    const std::string& Path() const { return path_; }
    // The name the full file is moved to.
    std::string RotatedPath() const { return path_ + ".1"; }

private:
    bool Open();
    bool WriteHeld();
    bool Rotate();
    void Fail(const std::string& why);

    std::string path_;
    size_t rotateBytes_;
    std::string held_;
    int fd_ = -1;
    size_t size_ = 0;  // bytes in the file now
    bool failed_ = false;
    std::string error_;
    bool errorTaken_ = false;
};
