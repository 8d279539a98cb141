// Every file the program opens goes through here: catalogue paths use '\',
// converted at open time, with a case-insensitive fallback per component.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// The path as this file system spells it: separators turned into '/', and,
// when the exact path does not exist, each component matched without regard
// to case. Returns the converted path unchanged when nothing matches.
std::string ResolvePath(const std::string& path);

// fopen on the resolved path.
FILE* OpenFile(const std::string& path, const char* mode);
// Whether path (resolved as above) names a regular file.
bool FileExists(const std::string& path);

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

// What reading a file whole under a size limit came to.
enum class FileReadResult { Read, Missing, TooLarge, Failed };
// Reads the whole regular file at path (resolved as above) when it holds at
// most maxBytes: the size is checked before anything is read, and the bytes
// are read in one pass into one buffer, so a huge file costs nothing. A pipe
// or a device in the file's place is refused (Failed) rather than waited on.
// For every result but Read, `bytes` is empty and `error` says why.
FileReadResult ReadWholeFileAtMost(const std::string& path, size_t maxBytes, std::string& bytes,
                                   std::string& error);

// path as seen from the current folder, made absolute so that it still names
// the same file after a change of folder ("" stays "").
std::string AbsolutePath(const std::string& path);
