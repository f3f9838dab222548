/*
 * Reads files whole, with or without a size limit, and writes them through POSIX descriptors so
 * their bytes can be flushed. Both atomic writers run through ReplaceFile, which has StreamAndSync
 * fill a temporary file, renames it over the target and then syncs the folder. That order matters
 * for player data: the bytes must be on the device before the name points at them. A Cache write
 * skips both flushes. Write failures come back as false with an error text, while SyncFolder
 * reports nothing.
 */
#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zorvik {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets failbit on s but not bad on in, so it comes back as an empty string and
    // not as nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(s).str();
}

BoundedRead ReadFileUpTo(const std::string& path, std::size_t maxBytes) {
    BoundedRead out;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return out;  // Missing
    if (!fs::is_regular_file(status)) {
        out.status = BoundedRead::Status::Unreadable;
        out.error = "not a regular file";
        return out;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        out.status = BoundedRead::Status::Unreadable;
        out.error = ec.message();
        return out;
    }
    if (size > maxBytes) {
        out.status = BoundedRead::Status::TooLarge;
        out.error = std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes);
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.status = BoundedRead::Status::Unreadable;
        out.error = "cannot open";
        return out;
    }
    // The file may have grown since its size was taken: never read past the limit.
    out.bytes.resize(static_cast<std::size_t>(size));
    in.read(out.bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank meanwhile gives fewer bytes and still ends as Ok.
    out.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        out.status = BoundedRead::Status::Unreadable;
        out.error = "read error";
        out.bytes.clear();
        return out;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        out.status = BoundedRead::Status::TooLarge;
        out.error = "grew past the limit of " + std::to_string(maxBytes) + " bytes while read";
        out.bytes.clear();
        return out;
    }
    out.status = BoundedRead::Status::Ok;
    return out;
}

std::string UtcFileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    return stamp;
}

std::string SetFileAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + UtcFileStamp();
    std::string target = base;
    std::error_code ec;
    // Two files set aside in the same second would share a name, and rename replaces an existing
    // target, so the second gets -1 and the third -2.
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    const fs::path parent = fs::path(path).parent_path();
    SyncFolder(parent.empty() ? "." : parent.string());
    return target;
}

namespace {
bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool StreamAndSync(const std::string& path, const FileProducer& produce, std::string& error,
                   Durability durability = Durability::Flushed) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Holds fd and error by reference, so the sink is only usable until produce returns.
    const ByteSink sink = [&](std::string_view bytes) { return WriteAll(fd, bytes, error); };
    if (!produce(sink, error)) {
        ::close(fd);
        return false;
    }
    if (durability == Durability::Flushed && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // close can still report a delayed write error, so the file counts as written only after it
    // succeeds.
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
}  // namespace

// Works on path itself with no temporary file, so the old content is gone once it is opened;
// ReplaceFile is the one that keeps it.
bool WriteAndSync(const std::string& path, std::string_view bytes, std::string& error) {
    return StreamAndSync(path, [bytes](const ByteSink& sink, std::string&) { return sink(bytes); }, error);
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

namespace {
bool ReplaceFile(const std::string& path, const FileProducer& produce, std::string& error, Durability durability) {
    const fs::path target(path);
    // The name is fixed, so two writes to the same path must not overlap. Staying in the target's
    // folder keeps the rename on one filesystem, which it needs to be atomic.
    const std::string temp = path + ".tmp";
    std::error_code ec;
    // A failure here is not checked; it shows up when the temporary file cannot be opened.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (!StreamAndSync(temp, produce, error, durability)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // Copied before the cleanup, because remove overwrites ec.
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    if (durability == Durability::Flushed) SyncFolder(target.has_parent_path() ? target.parent_path().string() : ".");
    return true;
}
}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error, Durability durability) {
    return ReplaceFile(path, [bytes](const ByteSink& sink, std::string&) { return sink(bytes); }, error, durability);
}

bool StreamFileAtomically(const std::string& path, const FileProducer& produce, std::string& error) {
    return ReplaceFile(path, produce, error, Durability::Flushed);
}

}  // namespace zorvik
