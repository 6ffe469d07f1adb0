/*
 * Reads a file into memory under a size cap, and replaces a file by writing a temporary one beside
 * it and renaming that over the target. The order of the write matters: data, permissions, fsync,
 * a name if the temporary has none yet, close, rename, folder sync. A failure before the rename
 * returns false with the target untouched, while the two guards close the descriptor and unlink
 * the temporary on the way out.
 */
#include "model/modelfileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string describe(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

// Closes a descriptor on every path out of a function unless released.
class FdGuard {
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now and reports close(2)'s verdict: some file systems report a failed write only
    // here.
    int close() {
        // The member is cleared before the call so that the destructor cannot close the same
        // number again, when another open may already have reused it.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

// Removes a named temporary file on every path out unless the rename consumed it.
class TempNameGuard {
public:
    TempNameGuard() = default;
    TempNameGuard(const TempNameGuard&) = delete;
    TempNameGuard& operator=(const TempNameGuard&) = delete;
    ~TempNameGuard() {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    void set(std::string path) { m_path = std::move(path); }
    void release() { m_path.clear(); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::string randomSuffix() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < 8; ++i)
        s.push_back(alphabet[rng() % (sizeof(alphabet) - 1)]);
    return s;
}

// A target "model.kmd" gives a name like ".model.kmd.k3v9x0ab.tmp". It sits in the target's own
// folder because rename(2) cannot cross file systems.
std::string tempNameFor(const fs::path& target) {
    return (target.parent_path() /
            ("." + target.filename().string() + "." + randomSuffix() + ".tmp"))
        .string();
}

bool writeAll(int fd, std::string_view content, const AtomicWriteOptions& options,
              std::string& error) {
    std::size_t done = 0;
    // A write may take fewer bytes than asked, so done advances by what was really written. 2.5
    // MiB needs at least three rounds, as one asks for 1 MiB at most.
    while (done < content.size()) {
        const std::size_t chunk = std::min<std::size_t>(content.size() - done, 1u << 20);
        const ssize_t n = options.write ? options.write(fd, content.data() + done, chunk)
                                        : ::write(fd, content.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = describe("cannot write", errno);
            return false;
        }
        if (n == 0) {
            // A write that takes nothing sets no errno. It is reported as a full disk, since
            // retrying could loop forever.
            error = describe("cannot write", ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t defaultMode() {
    // umask(2) can be read only by setting it, so the old value is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    content.clear();
    FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = describe("cannot open", errno);
        return false;
    }
    struct stat st {};
    // Opening a folder read-only succeeds, so folders have to be recognised here. fstat asks about
    // the file actually opened, not about whatever the path names by now.
    if (::fstat(fd.get(), &st) != 0) {
        error = describe("cannot read", errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = describe("cannot read", errno);
            content.clear();
            return false;
        }
        if (n == 0)
            break;
        // Checked before appending and against the bytes really read, so content never grows past
        // the limit; exactly 64 MiB is still accepted.
        if (content.size() + static_cast<std::size_t>(n) > MaxModelFileBytes) {
            error = "is too large for a model file (over " +
                    std::to_string(MaxModelFileBytes / (1024 * 1024)) + " MiB)";
            content.clear();
            return false;
        }
        content.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         const AtomicWriteOptions& options) {
    std::error_code ec;
    fs::path target(path);
    if (target.empty()) {
        error = "no file name given";
        return false;
    }
    struct stat linkStat {};
    // rename would replace the link itself, so the path is first resolved to the file behind it.
    // weakly_canonical also copes with a link whose target does not exist yet.
    if (::lstat(target.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode))
        target = fs::weakly_canonical(target, ec);
    if (ec) {
        error = "cannot resolve the symbolic link: " + ec.message();
        return false;
    }
    if (!target.has_filename()) {
        error = "is a folder, not a file";
        return false;
    }
    fs::path folder = target.parent_path();
    // A bare name such as "model.kmd" has an empty parent path, which open(2) would refuse.
    if (folder.empty())
        folder = ".";
    const std::string shownFolder = folder.string();

    mode_t mode = defaultMode();
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = "is a folder, not a file";
            return false;
        }
        mode = old.st_mode & 07777;
    }

    // Declared before the descriptor guard, so on an early return the file is closed first and
    // unlinked second.
    TempNameGuard tempName;
    int rawFd = -1;
#ifdef O_TMPFILE
    bool unnamed = false;
    if (!options.avoidUnnamedTemporary) {
        rawFd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        unnamed = rawFd >= 0;
        // These errors can mean that the kernel or file system has no unnamed files, so the named
        // way is tried next. If the folder itself is missing, that attempt fails too and reports
        // it.
        if (rawFd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL &&
            errno != ENOENT) {
            error = describe("cannot create a file in " + shownFolder, errno);
            return false;
        }
    }
#else
    const bool unnamed = false;
#endif
    if (rawFd < 0) {
        for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
            const std::string name = tempNameFor(target);
            // O_EXCL refuses an existing name, so no other file is overwritten, and only EEXIST is
            // worth a new suffix. Mode 0600 keeps the data private until fchmod sets the final
            // mode.
            rawFd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (rawFd >= 0)
                tempName.set(name);
            else if (errno != EEXIST)
                break;
        }
        if (rawFd < 0) {
            error = describe("cannot create a file in " + shownFolder, errno);
            return false;
        }
    }
    FdGuard fd(rawFd);

    if (!writeAll(fd.get(), content, options, error))
        return false;
    if (::fchmod(fd.get(), mode) != 0) {
        error = describe("cannot set the permissions", errno);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the path naming an
    // incomplete file.
    if (::fsync(fd.get()) != 0) {
        error = describe("cannot write", errno);
        return false;
    }
    if (unnamed) {
        // Give the finished file a name next to the target; until now a crash left nothing.
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd.get());
        int linkErr = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = tempNameFor(target);
            int rc =
                ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            // ENOENT can mean that /proc is not mounted. Linking straight from the descriptor
            // needs no path there, but may need a privilege.
            if (rc != 0 && errno == ENOENT)
                rc = ::linkat(fd.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            if (rc == 0) {
                tempName.set(name);
                linkErr = 0;
                break;
            }
            linkErr = errno;
            if (linkErr != EEXIST)
                break;
        }
        if (linkErr != 0 || tempName.path().empty()) {
            if (fd.close() != 0) {
                error = describe("cannot write", errno);
                return false;
            }
            // No way to name an unnamed file here: redo the write through a named one.
            AtomicWriteOptions named = options;
            // This keeps unnamed false in the nested call, so the recursion goes one level deep at
            // most.
            named.avoidUnnamedTemporary = true;
            return WriteFileAtomically(target.string(), content, error, named);
        }
    }
    if (fd.close() != 0) {
        error = describe("cannot write", errno);
        return false;
    }
    if (::rename(tempName.path().c_str(), target.c_str()) != 0) {
        error = describe("cannot replace the old file", errno);
        return false;
    }
    tempName.release();
    // Make the rename itself durable. The new file is already in place; a folder that cannot
    // be synced (some file systems refuse) does not undo the save, so it is not an error.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
