// Crash-safe replacement of a file: every failure leaves the old file byte-identical and no
// temporary file behind.
#include "model/modelfileio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    // A file that cannot be opened gives an empty string here, so a vanished file shows up as a
    // mismatch with the expected text.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path& p, const std::string& text) {
    // The stream closes when the function returns, so the bytes are handed to the system before
    // the test goes on.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    // Hidden names are listed too, which lets a leftover temporary file with a leading dot be
    // noticed.
    std::sort(names.begin(), names.end());
    return names;
}

const std::string OldText = "HIERARCHY\r\nold model\r\nPAIRS\r\nEND\r\n";

std::string bigText(std::size_t n) {
    std::string s;
    // Appends whole lines until n is reached, so the result can be slightly longer: each line has
    // 39 bytes, and n = 10000 gives 257 lines or 10023 bytes.
    while (s.size() < n)
        s += "line of a new model that does not fit\r\n";
    return s;
}

// Gives every test its own folder, named by process id and test name, so that parallel runs do not
// disturb each other. The model file is its sole expected entry, which turns a directory listing
// into a check for leftovers.
class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("kelvra-save-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can be reused, so remains of an earlier run that never reached TearDown are
        // cleared first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "model.kmd";
    }
    void TearDown() override {
        // A mount point cannot be removed, so the unmount has to come before remove_all.
        // MNT_DETACH takes the mount out of the tree at once even if something still uses it.
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        fs::remove_all(m_dir);
    }
    // A small tmpfs over the test folder; false (and the test skips) without the privilege.
    bool mountTmpfs(const char* options) {
        // The mount hides whatever the folder already holds, so a test must call this before it
        // writes the old file. A refused mount, possible even for root in a container, also
        // returns false.
        if (::geteuid() != 0 || ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, options) != 0)
            return false;
        m_mounted = true;
        return true;
    }
    void expectOldFileOnly() {
        EXPECT_EQ(slurp(m_file), OldText);
        EXPECT_EQ(entries(m_dir), std::vector<std::string>{"model.kmd"});
    }

    fs::path m_dir;
    fs::path m_file;
    bool m_mounted = false;
};

} // namespace

TEST_F(AtomicSave, ReplacesTheFileAndKeepsItsPermissions) {
    spit(m_file, OldText);
    ::chmod(m_file.c_str(), 0640);
    // The second pass replaces the file the first one left, so the permissions must survive two
    // replacements, one with each setting of the option.
    for (bool avoidUnnamed : {false, true}) {
        std::string error;
        AtomicWriteOptions options;
        options.avoidUnnamedTemporary = avoidUnnamed;
        // The flag becomes "0" or "1", so the passes write different texts and a second pass that
        // changed nothing would be caught.
        const std::string text = "new contents\r\n" + std::to_string(avoidUnnamed);
        ASSERT_TRUE(WriteFileAtomically(m_file.string(), text, error, options)) << error;
        EXPECT_EQ(slurp(m_file), text);
        EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(entries(m_dir), std::vector<std::string>{"model.kmd"});
    }
}

TEST_F(AtomicSave, FollowsASymbolicLink) {
    spit(m_dir / "real.kmd", OldText);
    fs::create_symlink("real.kmd", m_file);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(m_file.string(), "through the link", error)) << error;
    // Renaming a new file over the link would turn it into a plain file and leave real.kmd with
    // the old text; this check and the next rule out both.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(slurp(m_dir / "real.kmd"), "through the link");
}

TEST_F(AtomicSave, InjectedWriteFailureKeepsOldFile) {
    spit(m_file, OldText);
    for (bool avoidUnnamed : {false, true}) {
        AtomicWriteOptions options;
        options.avoidUnnamedTemporary = avoidUnnamed;
        // Declared inside the loop so that each pass starts again with a write that succeeds.
        std::size_t written = 0;
        // Half of the data goes out, then the device fails.
        options.write = [&](int fd, const char* data, std::size_t size) -> ssize_t {
            // The first call writes 5011 of the 10023 bytes and reports that short count, so the
            // writer has to call again for the rest. That second call meets the error.
            if (written > 0) {
                errno = EIO;
                return -1;
            }
            const ssize_t n = ::write(fd, data, size / 2);
            written += static_cast<std::size_t>(n);
            return n;
        };
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(m_file.string(), bigText(10000), error, options));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
        expectOldFileOnly();
    }
}

TEST_F(AtomicSave, ProcessKilledMidWriteKeepsOldFile) {
    spit(m_file, OldText);
    // The save runs in a child process so that the kill ends the child and the parent can inspect
    // the folder afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicWriteOptions options;
        // SIGKILL cannot be caught, so no destructor or cleanup code of the writer runs in the
        // child. The folder must be in order without its help.
        options.write = [](int fd, const char* data, std::size_t size) -> ssize_t {
            if (::write(fd, data, size / 2) > 0)
                ::raise(SIGKILL);
            return -1;
        };
        std::string error;
        WriteFileAtomically(m_file.string(), bigText(100000), error, options);
        ::_exit(3); // not reached: the write kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that got past the save would leave with exit code 3 and fail here, so the test
    // cannot pass without the kill having happened.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    expectOldFileOnly();
}

TEST_F(AtomicSave, FullDiskKeepsOldFile) {
    if (!mountTmpfs("size=64k"))
        GTEST_SKIP() << "needs root and tmpfs mounts to make a full disk";
    spit(m_file, OldText);
    std::string error;
    // The text exceeds the 65536 bytes of the whole mount. The later one of about 30000 bytes fits
    // beside the small old file.
    EXPECT_FALSE(WriteFileAtomically(m_file.string(), bigText(200000), error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    expectOldFileOnly();
    // The disk is usable again at once: nothing of the failed attempt holds space.
    ASSERT_TRUE(WriteFileAtomically(m_file.string(), bigText(30000), error)) << error;
}

TEST_F(AtomicSave, ReadOnlyFolderKeepsOldFile) {
    if (!mountTmpfs("size=64k"))
        GTEST_SKIP() << "needs root and tmpfs mounts for a read-only folder (root ignores "
                        "permission bits)";
    spit(m_file, OldText);
    // The old file is written before this step because the remount keeps the contents and just
    // forbids changes from then on.
    ASSERT_EQ(::mount("tmpfs", m_dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(m_file.string(), "new", error));
    // The message names the folder, which shows that the save stopped at creating its new file.
    EXPECT_NE(error.find("cannot create a file in " + m_dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("Read-only file system"), std::string::npos) << error;
    expectOldFileOnly();
}

TEST_F(AtomicSave, MissingFolderAndFolderTargetAreRefused) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((m_dir / "no" / "such.kmd").string(), "x", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(WriteFileAtomically(m_dir.string(), "x", error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // The folder "no" must not have been created on the way to the refusal.
    EXPECT_TRUE(entries(m_dir).empty());
}

TEST_F(AtomicSave, ReadWholeFileReportsWhatFailed) {
    std::string content, error;
    EXPECT_FALSE(ReadWholeFile((m_dir / "absent.kmd").string(), content, error));
    EXPECT_EQ(error, "cannot open: No such file or directory");
    EXPECT_FALSE(ReadWholeFile(m_dir.string(), content, error));
    EXPECT_EQ(error, "is a folder, not a file");
    // The length is given because a string built from the literal alone would end at the zero
    // byte. Zero byte and line ending must both come back unchanged.
    const std::string binary("a\0b\r\nc", 6);
    spit(m_file, binary);
    ASSERT_TRUE(ReadWholeFile(m_file.string(), content, error)) << error;
    EXPECT_EQ(content, binary);
}
