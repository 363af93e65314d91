#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// What the kernel tells of another process of ours through /proc, for tests
// that must know what it has done before they go on, without asking it.

// The pid that holds a flock() lock on the file; 0 for none.
inline pid_t LockHolder(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return 0;
    }
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 1234 00:2a:5678 0 EOF"; a waiter's line has "->" after the number.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, holder, where;
        fields >> number >> kind >> mode >> access >> holder >> where;
        if (kind == "FLOCK" && where == id) {
            return static_cast<pid_t>(std::stol(holder));
        }
    }
    return 0;
}

// The process holds a flock() lock on the file.
inline bool HoldsLock(pid_t pid, const std::string& file) {
    return pid > 0 && LockHolder(file) == pid;
}

// The process has a handler of its own for the signal.
inline bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (signal - 1) & 1u) != 0;
        }
    }
    return false;
}
