#pragma once
// Runs one of our programs as a child process with an argv of raw bytes, for what only a
// whole process shows: its exit status or ending signal, a file-size limit, signals in the
// middle of a transfer, and a user without root's privileges.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>
#include <vector>

namespace hltest {

struct ProgramOptions {
    std::vector<std::string> env;   // "NAME=value", added to the environment
    long fileSizeLimit = -1;        // bytes (RLIMIT_FSIZE); -1: none
    bool asNormalUser = false;      // when running as root: as "nobody"
};

struct ProgramResult {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;    // the ending signal, or 0
    std::string out;
    std::string err;
};

// The uid and gid a test uses for "a normal user": ours, or nobody's when we are root.
inline bool NormalUser(uid_t* uid, gid_t* gid)
{
    if (::geteuid() != 0) {
        *uid = ::geteuid();
        *gid = ::getegid();
        return true;
    }
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return false;
    *uid = pw->pw_uid;
    *gid = pw->pw_gid;
    return true;
}

// Makes `path` readable and writable by the normal user (a no-op when we are not root).
inline void ShareWithNormalUser(const std::string& path, mode_t mode = 0777)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
}

class Program {
public:
    // Starts `path` with `args` (argv[1..]); stdout and stderr go to files read by wait().
    Program(const std::string& path, const std::vector<std::string>& args, const ProgramOptions& options = {})
    {
        out_ = std::tmpfile();
        err_ = std::tmpfile();
        uid_t uid = 0;
        gid_t gid = 0;
        if (options.asNormalUser && !NormalUser(&uid, &gid))
            ADD_FAILURE() << "no user nobody";
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(::fileno(out_), 1);
            ::dup2(::fileno(err_), 2);
            if (options.fileSizeLimit >= 0) {
                const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (options.asNormalUser && ::geteuid() == 0) {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            }
            for (const std::string& e : options.env)
                ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~Program()
    {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::fclose(out_);
        std::fclose(err_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void signal(int sig) { ::kill(pid_, sig); }

    ProgramResult wait()
    {
        ProgramResult r;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        if (WIFEXITED(status))
            r.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            r.signal = WTERMSIG(status);
        r.out = readAll(out_);
        r.err = readAll(err_);
        return r;
    }

private:
    static std::string readAll(std::FILE* f)
    {
        std::fflush(f);
        std::rewind(f);
        std::string text;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        return text;
    }

    pid_t pid_ = -1;
    bool waited_ = false;
    std::FILE* out_;
    std::FILE* err_;
};

// Runs a program to its end.
inline ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                                const ProgramOptions& options = {})
{
    Program p(path, args, options);
    return p.wait();
}

} // namespace hltest
