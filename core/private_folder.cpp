#include "core/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core/config.h"

namespace yz {
namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

  private:
    int m_fd;
};

// A folder opened without following a link, owned by us and closed to everyone else.
bool IsPrivateFolder(int fd) {
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

int OpenFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> PrivateTempFolder() {
    const std::string folder = CurrentConfig().tempDir + "/yanzhou-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    Descriptor fd(OpenFolder(folder));
    if (!IsPrivateFolder(fd.Get())) return std::nullopt;
    return folder;
}

bool WriteFileAtomically(const std::string& folder, const std::string& name,
                         const std::string& bytes, int mode) {
    if (!IsPlainName(name)) return false;
    Descriptor dir(OpenFolder(folder));
    if (!IsPrivateFolder(dir.Get())) return false;
    static std::atomic<unsigned> counter{0};
    const std::string temporary = "." + name + "." + std::to_string(::getpid()) + "." +
                                  std::to_string(counter.fetch_add(1)) + ".part";
    Descriptor file(::openat(dir.Get(), temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0) return false;
    // The umask must not take bits away from the mode asked for, nor add any.
    bool ok = WriteAll(file.Get(), bytes) && ::fchmod(file.Get(), static_cast<mode_t>(mode)) == 0;
    ok = ::close(file.Release()) == 0 && ok;
    // Renaming replaces a file of that name even while it runs: the running program keeps its
    // own copy, the new one starts from the fresh bytes.
    if (ok) ok = ::renameat(dir.Get(), temporary.c_str(), dir.Get(), name.c_str()) == 0;
    if (!ok) ::unlinkat(dir.Get(), temporary.c_str(), 0);
    return ok;
}

}  // namespace yz
