#pragma once
// The client's own folder under the temp folder, and writing files into it. A shared temp folder
// lets any other user plant a symlink under a name the client is about to write, so the client
// writes only into a folder of its own: created with mode 0700, owned by the user, not a symlink,
// and each file written to a fresh name there and renamed into place. Any thread.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace yz {

// A path, or an error (a short description for the log) when there is none.
struct PathOrError {
    std::string path;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// The folder tempDir + "/yanzhou-" + uid (no trailing slash), created when missing. An error when
// it cannot be made, or is a symlink, not a directory, not the user's, or not of mode 0700.
PathOrError PrivateTempFolder();
// The same under another parent (tests; the downloads may use other parents).
PathOrError PrivateFolderUnder(const std::string& parent);

// Writes `bytes` to folder + "/" + name through a new temp file in `folder` and a rename, so the
// file appears whole or not at all and an existing file or symlink of that name is replaced, never
// followed. An error when `folder` is not private in the sense above. `name` must be a plain file
// name. The file gets `mode` (0600 by default, 0700 for a program). Returns the file's path.
PathOrError WriteFileAtomically(const std::string& folder, const std::string& name,
                                std::string_view bytes, mode_t mode = 0600);

}  // namespace yz
