#pragma once
// A folder of the user's temp area that only this user can reach, and whole-or-nothing file
// writes into it: what the client starts from there must be exactly what it has just written.
#include <optional>
#include <string>

namespace yz {

// The user's private temp folder (created 0700 on first use). Empty when it cannot be made or
// is not safe: not a real folder (a symlink, say), not owned by this user, or open to others.
std::optional<std::string> PrivateTempFolder();

// Writes `bytes` into `folder` under a fresh name, gives it `mode`, then renames it over
// `name`, so the name only ever holds a complete file. False (and nothing left behind) when
// any step fails or `name` is not a plain file name.
bool WriteFileAtomically(const std::string& folder, const std::string& name,
                         const std::string& bytes, int mode);

}  // namespace yz
