// The log kept on disk: buffered appends with the local time, a rotation
// past the size limit, and a failure that is told once and then ignored.
#include "platform/log_file.h"
#include "platform/platform_context.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Gathers stamped lines in memory and appends them to the file in batches. Append adds to held_
// and calls Flush once enough is held; Flush opens the file when it is first needed, writes, and
// rotates past the limit. A failure in any of these steps goes through Fail, after which Append
// and Flush do nothing and TakeError gives the message once.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LocalTimeStamp(int64_t epochMs) {
    const time_t seconds = static_cast<time_t>(epochMs / 1000);
    struct tm local;
    if (!localtime_r(&seconds, &local)) return "--:--:-- ";
    char stamp[16];
    snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

}  // namespace

LogFile::LogFile(std::string path, size_t rotateBytes) : path_(std::move(path)), rotateBytes_(rotateBytes) {}

LogFile::~LogFile() {
    Flush();
    // Comes after Flush, which may open, replace or give up the descriptor.
    if (fd_ >= 0) close(fd_);
}

void LogFile::Append(const std::string& line, int64_t epochMs) {
    if (failed_) return;
    held_ += LocalTimeStamp(epochMs);
    for (char c : line) held_ += c == '\n' || c == '\r' ? ' ' : c;
    held_ += '\n';
    if (held_.size() >= kBufferBytes) Flush();
}

bool LogFile::Flush() {
    if (failed_) return false;
    if (held_.empty()) return true;
    if (fd_ < 0 && !Open()) return false;
    if (!WriteHeld()) return false;
    // Looked at only after the whole batch is written, so a batch is never split between two files
    // and the file may pass the limit by that much.
    return size_ <= rotateBytes_ || Rotate();
}

std::string LogFile::TakeError() {
    if (!failed_ || errorTaken_) return std::string();
    errorTaken_ = true;
    return error_;
}

bool LogFile::Open() {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    struct stat info;
    // Lines are appended to what earlier runs left, so those bytes count towards the limit too.
    size_ = fstat(fd_, &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    return true;
}

bool LogFile::WriteHeld() {
    const FileSystemCalls& calls = PlatformState().files;
    for (size_t done = 0; done < held_.size();) {
        const ssize_t n = calls.write(fd_, held_.data() + done, held_.size() - done);
        // A write may take only part of the bytes; the loop goes on from there. An interrupted
        // call is tried again, and a result of 0 is reported as EIO.
        if (n > 0) {
            done += static_cast<size_t>(n);
            size_ += static_cast<size_t>(n);
        } else if (!(n < 0 && errno == EINTR)) {
            Fail(std::strerror(n < 0 ? errno : EIO));
            return false;
        }
    }
    held_.clear();
    return true;
}

bool LogFile::Rotate() {
    // The descriptor would follow the file to its new name, so it is closed and a new one opened.
    // It is set to -1 before the rename so that Fail does not close it twice.
    close(fd_);
    fd_ = -1;
    if (PlatformState().files.rename(path_.c_str(), RotatedPath().c_str()) != 0) {
        Fail("cannot rename it to " + BaseName(RotatedPath()) + ": " + std::strerror(errno));
        return false;
    }
    size_ = 0;
    return Open();
}

void LogFile::Fail(const std::string& why) {
    failed_ = true;
    error_ = "Unable to write " + BaseName(path_) + ": " + why;
    held_.clear();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}
