#pragma once
// Who is signed in, and the current upload folder. Written by sign-in (and the folder
// operations for the folder), read everywhere, from any thread.
#include <mutex>
#include <string>

namespace yz {

class SessionState {
  public:
    std::string UserNo() const;
    std::string AccountKey() const;
    std::string AccountName() const;
    std::string AccountPassword() const;
    int CurrentFolderId() const;
    int SignInSource() const;

    void SetUserNo(const std::string& v);
    void SetAccountKey(const std::string& v);
    void SetAccountName(const std::string& v);
    void SetAccountPassword(const std::string& v);
    void SetCurrentFolderId(int v);
    void SetSignInSource(int v);

  private:
    mutable std::mutex m_mutex;
    std::string m_userNo;
    std::string m_accountKey;
    std::string m_accountName;
    std::string m_accountPassword;
    int m_currentFolderId = 0;
    int m_signInSource = 0;
};

}  // namespace yz
