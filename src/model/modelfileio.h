// Whole-file reading and crash-safe replacement of a file, for the model file and its tools.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Largest file accepted as a model: a full model is a few hundred kilobytes at most.
inline constexpr std::size_t MaxModelFileBytes = 64u * 1024u * 1024u;

// Reads the whole file into content. On failure returns false with a message that says what
// failed ("cannot open: No such file or directory", "is a folder, not a file").
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error);

// Replaces the file at path by content so that at every moment the path names either the old
// file, byte for byte, or the complete new one. The data goes to a temporary file in the same
// folder (an unnamed one where the file system allows it, so that a killed process leaves
// nothing behind), is flushed to the disk, then renamed over the target, and the folder is
// synced. A symbolic link is followed: the file it points to is replaced, the link is kept.
// An existing file's permission bits are kept. On any failure the old file is untouched, no
// temporary file remains, and error says what failed.
struct AtomicWriteOptions {
    // The function used for every write(2) of the data; tests replace it to inject failures.
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    // Tests set this to skip the unnamed temporary file and take the named fallback path.
    bool avoidUnnamedTemporary = false;
};
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         const AtomicWriteOptions& options = {});
