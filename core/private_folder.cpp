#include "core/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/config.h"
#include "core/file_descriptor.h"

namespace yz {
namespace {

PathOrError Failure(const std::string& what, int error) {
    return {{}, what + ": " + std::strerror(error)};
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

PathOrError CheckPrivateFolder(const std::string& folder, bool created) {
    // Opened without following a symlink and checked on the open descriptor, so what is checked
    // is what is there.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0) return Failure("cannot open " + folder + " as a folder", errno);
    struct stat info {};
    if (::fstat(dir.Get(), &info) != 0) return Failure("cannot examine " + folder, errno);
    if (info.st_uid != ::geteuid()) return {{}, folder + " belongs to another user"};
    // A folder made just now may have lost bits to the umask; it is ours, so set them.
    if (created && (info.st_mode & 07777) != 0700) {
        if (::fchmod(dir.Get(), 0700) != 0) return Failure("cannot protect " + folder, errno);
        info.st_mode = (info.st_mode & ~07777) | 0700;
    }
    if ((info.st_mode & 07777) != 0700) return {{}, folder + " is open to other users"};

    // Checked once more by path: the name must still lead to this very folder, not a symlink.
    struct stat byName {};
    if (::lstat(folder.c_str(), &byName) != 0) return Failure("cannot examine " + folder, errno);
    if (!S_ISDIR(byName.st_mode) || byName.st_dev != info.st_dev || byName.st_ino != info.st_ino)
        return {{}, folder + " was replaced"};
    return {folder, {}};
}

}  // namespace

PathOrError PrivateFolderUnder(const std::string& parent) {
    const std::string folder = parent + "/yanzhou-" + std::to_string(::geteuid());
    const bool created = ::mkdir(folder.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) return Failure("cannot create " + folder, errno);
    return CheckPrivateFolder(folder, created);
}

PathOrError PrivateTempFolder() { return PrivateFolderUnder(CurrentConfig().tempDir); }

PathOrError WriteFileAtomically(const std::string& folder, const std::string& name,
                                std::string_view bytes, mode_t mode) {
    if (!IsPlainName(name)) return {{}, "not a plain file name: " + name};
    // Only ever into a folder of the user's own: never through a folder others can change.
    if (const PathOrError checked = CheckPrivateFolder(folder, false); !checked) return checked;
    const std::string target = folder + "/" + name;
    std::string temp = folder + "/." + name + ".XXXXXX";
    FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.Get() < 0) return Failure("cannot create a file in " + folder, errno);

    const auto discard = [&temp](const std::string& what) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Failure(what, error);
    };
    if (!WriteAll(file.Get(), bytes)) return discard("cannot write " + temp);
    if (::fchmod(file.Get(), mode) != 0) return discard("cannot set the mode of " + temp);
    if (::close(file.Release()) != 0) return discard("cannot write " + temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) return discard("cannot replace " + target);
    return {target, {}};
}

}  // namespace yz
