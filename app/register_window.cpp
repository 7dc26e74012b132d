#include "app/register_window.h"

namespace yz {

void ShowRegisterWindow(LoginWindow&) {}

}  // namespace yz
