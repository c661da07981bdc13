// Makes the shared sample edition before the tests that copy it start (ctest runs this as
// their fixture's setup): the generator takes minutes on a busy machine, which no test's own
// time bound should hold. Usage: sample-edition-shared BINARY_DIR
#include <exception>
#include <iostream>

#include "sample/SampleEdition.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sample-edition-shared BINARY_DIR\n";
        return 2;
    }
    try {
        std::cout << "the shared sample edition: " << vek::sample::SharedSampleEdition(argv[1]).string() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "sample-edition-shared: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
