/*
 * Every accessor takes the one mutex, so each field is read or written whole from any thread;
 * getters return copies, but two separate calls are not one consistent snapshot.
 */
#include "core/session_state.h"

namespace yz {

// Expands to a locked by-value getter and a locked setter for one member; the int fields below are
// written out by hand.
#define YZ_FIELD(Type, Getter, Setter, member) \
    Type SessionState::Getter() const {        \
        std::lock_guard lock(m_mutex);         \
        return member;                         \
    }                                          \
    void SessionState::Setter(const Type& v) { \
        std::lock_guard lock(m_mutex);         \
        member = v;                            \
    }

YZ_FIELD(std::string, UserNo, SetUserNo, m_userNo)
YZ_FIELD(std::string, AccountKey, SetAccountKey, m_accountKey)
YZ_FIELD(std::string, AccountName, SetAccountName, m_accountName)
YZ_FIELD(std::string, AccountPassword, SetAccountPassword, m_accountPassword)

#undef YZ_FIELD

int SessionState::CurrentFolderId() const {
    std::lock_guard lock(m_mutex);
    return m_currentFolderId;
}
void SessionState::SetCurrentFolderId(int v) {
    std::lock_guard lock(m_mutex);
    m_currentFolderId = v;
}
int SessionState::SignInSource() const {
    std::lock_guard lock(m_mutex);
    return m_signInSource;
}
void SessionState::SetSignInSource(int v) {
    std::lock_guard lock(m_mutex);
    m_signInSource = v;
}

}  // namespace yz
