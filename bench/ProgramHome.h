#pragma once

// For a forked child that is about to exec a program: its own home and XDG folders below `home`,
// and Qt's offscreen platform with the software scene graph.

#include <cstdlib>
#include <filesystem>

inline void useProgramHome(const std::filesystem::path& home)
{
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_QUICK_BACKEND", "software", 1);
}
