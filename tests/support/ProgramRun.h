#pragma once
// Runs one of our programs as a child process with an argv of raw bytes, for what only a
// whole process shows: its exit status or ending signal, a file-size limit, signals in the
// middle of a transfer, and a user without root's privileges.
#include <QByteArray>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>
#include <vector>

namespace hltest {

// All of a stream from its start.
inline std::string ReadAll(std::FILE* f)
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

// Standard error without the notes about a slow line (hl::SlowEchoText, hl::SlowAnswerText
// and their how-tos), which a starved test machine can bring about on any transaction, so
// that the rest can be compared exactly.
inline std::string WithoutSlowLineNote(const std::string& err)
{
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string line = err.substr(start, end - start);
        if (line.find("Langsame Schnittstelle") == std::string::npos && line.find("latency_timer") == std::string::npos &&
            line.find("chardelay") == std::string::npos && line.find("nodelay") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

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
    pid_t pid() const { return pid_; }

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
        r.out = ReadAll(out_);
        r.err = ReadAll(err_);
        return r;
    }

private:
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

// A file's bytes; "<missing>" when it cannot be opened.
inline QByteArray ReadFileBytes(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    const std::string text = ReadAll(f);
    std::fclose(f);
    return QByteArray::fromStdString(text);
}

inline std::string Describe(const ProgramResult& r)
{
    return "exit " + std::to_string(r.exitCode) + " signal " + std::to_string(r.signal) + " err \"" + r.err + "\"";
}

// A temporary folder whose files are named by bytes, as the programs get them.
class ByteNamedFolder {
public:
    ByteNamedFolder() { EXPECT_TRUE(dir_.isValid()); }
    std::string root() const { return dir_.path().toStdString(); }
    std::string path(const std::string& name) const { return root() + "/" + name; }
    void write(const std::string& name, const QByteArray& bytes) const
    {
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f),
                  static_cast<std::size_t>(bytes.size()));
        ASSERT_EQ(std::fclose(f), 0);
    }
    // "<missing>" when there is no such file.
    QByteArray read(const std::string& name) const { return ReadFileBytes(path(name)); }
    // Left-over temporary files of a save.
    QStringList hiddenFiles() const
    {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QRegularExpression("^\\."));
    }

private:
    QTemporaryDir dir_;
};

// A window program run headless in `folder`: its home and its settings there, no display,
// the test's time zone.
inline ProgramOptions HeadlessProgram(const ByteNamedFolder& folder)
{
    ProgramOptions o;
    o.env = {"HOME=" + folder.root(), "XDG_CONFIG_HOME=" + folder.path("config"), "QT_QPA_PLATFORM=offscreen",
             "LC_ALL=C.UTF-8", "TZ=Europe/Berlin"};
    return o;
}

// Things at an output path that a save must refuse and leave alone.
struct SpecialFile {
    const char* name;
    std::function<bool(const std::string& path)> make;
    mode_t type; // what must still be there afterwards; 0: nothing, not even the link's target
};

inline std::vector<SpecialFile> SpecialFiles(const std::string& nowhere)
{
    return {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, S_IFIFO},
        {"character device", // a copy of /dev/full's node; only root may make one
         [](const std::string& p) { return ::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         S_IFCHR},
        {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0777) == 0; }, S_IFDIR},
        {"socket",
         [](const std::string& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
             const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
             ::close(s);
             return ok;
         },
         S_IFSOCK},
        {"link to nothing", [nowhere](const std::string& p) { return ::symlink(nowhere.c_str(), p.c_str()) == 0; }, 0},
    };
}

// Makes `special` at `path`, and after the program has run, checks that it is unchanged.
inline void ExpectUntouched(const SpecialFile& special, const std::string& path)
{
    struct stat st {};
    if (special.type) {
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << special.name;
        EXPECT_EQ(st.st_mode & S_IFMT, special.type) << special.name;
    } else {
        EXPECT_NE(::stat(path.c_str(), &st), 0) << special.name << ": the link's target was made";
    }
}

// A folder on a small file system of its own that is full but for `kept`, which was written
// before the rest was filled. Needs root (mount); ok() is false otherwise.
class FullDisk {
public:
    FullDisk(const std::string& folder, const QByteArray& kept) : folder_(folder)
    {
        if (::geteuid() != 0 || ::mkdir(folder.c_str(), 0777) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0)
            return;
        mounted_ = true;
        std::FILE* f = std::fopen(path("old").c_str(), "wb");
        if (!f || std::fwrite(kept.constData(), 1, static_cast<std::size_t>(kept.size()), f) !=
                      static_cast<std::size_t>(kept.size()) || std::fclose(f) != 0)
            return;
        std::FILE* filler = std::fopen(path("filler").c_str(), "wb");
        if (!filler)
            return;
        const std::string block(512, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
        // The last bytes that still fit.
        filler = std::fopen(path("filler2").c_str(), "wb");
        while (filler && std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
        }
        if (filler)
            std::fclose(filler);
        full_ = true;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount(folder_.c_str());
        ::rmdir(folder_.c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return full_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    QByteArray read(const std::string& name) const { return ReadFileBytes(path(name)); }
    QStringList files() const
    {
        return QDir(QString::fromStdString(folder_)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    std::string folder_;
    bool mounted_ = false;
    bool full_ = false;
};

} // namespace hltest
