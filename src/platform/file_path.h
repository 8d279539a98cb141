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
// Reads the whole file (path resolved as above) into bytes, refusing one of
// more than maxBytes: a regular file with one size query and one read into a
// buffer of its size, anything else (a pipe, a /proc file) until it ends.
// False with `error` set ("No such file or directory", "the file is larger
// than 64 MiB", ...) and bytes empty when it cannot be read whole.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

// path as seen from the current folder, made absolute so that it still names
// the same file after a change of folder ("" stays "").
std::string AbsolutePath(const std::string& path);
