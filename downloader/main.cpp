// The stand-alone downloader. Its window and transfer arrive with the download work; until then
// it only says what it is.
#include <cstdio>

int main() {
    std::puts("yanzhou-downloader");
    return 0;
}
