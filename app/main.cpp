// Placeholder until the window lands.
#include <cstdio>

int main() {
    std::puts("Tavelo: the window is not built yet.");
    return 0;
}
