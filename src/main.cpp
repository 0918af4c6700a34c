#include <cstdio>

int main()
{
    std::puts("Vastrelkin: the application shell is not built yet.");
    return 0;
}
