// The yardstick for the start of fragolin: a C++ program that prints one line.
#include <iostream>

int main() {
    std::cout << "fragolin 0.1.0\n";
}
