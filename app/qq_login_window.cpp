#include "app/qq_login_window.h"

namespace yz {

void ShowQqLoginWindow(AppState&, LoginWindow&) {}

}  // namespace yz
